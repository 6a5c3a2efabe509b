#pragma once
// A command's standard output (or the file it writes) as a ByteWriter: texts gather in a large
// buffer that goes to the stream's file about a mebibyte at a time.

#include "core/base/ByteWriter.h"

#include <QTextStream>

namespace kartotex {

class BufferedOutput final : public ByteWriter {
  public:
    // Writes to the device of `out`, after what `out` already holds, or to its string. A failed
    // write sets the status of `out`, where OutputWritten finds it; nothing more is written then.
    explicit BufferedOutput(QTextStream& out);
};

} // namespace kartotex
