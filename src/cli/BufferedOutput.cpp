#include "cli/BufferedOutput.h"

#include <QFileDevice>

namespace kartotex {
namespace {

// Writes the bytes to the device and through its own buffer; false when they did not all go.
bool WriteThrough(QIODevice& device, const std::string& bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (device.write(bytes.data(), size) != size) {
        return false;
    }
    auto* file = qobject_cast<QFileDevice*>(&device);
    return file == nullptr || file->flush();
}

// What the stream holds goes first; after a failure nothing more is written.
void WriteToStream(QTextStream& out, const std::string& bytes) {
    out.flush();
    if (out.status() != QTextStream::Ok) {
        return;
    }
    if (QIODevice* device = out.device()) {
        if (!WriteThrough(*device, bytes)) {
            out.setStatus(QTextStream::WriteFailed);
        }
    } else {
        out << QString::fromStdString(bytes);
    }
}

} // namespace

BufferedOutput::BufferedOutput(QTextStream& out)
    : ByteWriter([&out](const std::string& bytes) { WriteToStream(out, bytes); }) {}

} // namespace kartotex
