#include "support/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kartotex {

void AppFixture::WriteFile(const QString& name, const std::string& bytes) const {
    const QString path = DataPath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string AppFixture::ReadFile(const QString& name) const {
    QFile file(DataPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

Form1& AppFixture::StartWindow() {
    window = std::make_unique<Form1>(context);
    EXPECT_TRUE(window->Start());
    return *window;
}

} // namespace kartotex
