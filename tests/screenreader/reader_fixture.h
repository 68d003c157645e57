#pragma once
// A run of the lesson read by a screen reader.
#include "screen_reader.h"
#include "tasks_fixture.h"

#include <QTest>
#include <memory>

namespace testing_support {

class ReaderTest : public TasksTest {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsEmpty("ZORVIK_READER_MISSING"))
            GTEST_SKIP() << "no desktop for a screen reader: missing "
                         << qEnvironmentVariable("ZORVIK_READER_MISSING").toStdString()
                         << " (make test installs it)";
    }
    void TearDown() override {
        if (m_reader)
            EXPECT_TRUE(m_reader->failure().isEmpty()) << m_reader->failure().toStdString();
    }
    // Shows a window in front, with the keyboard (the window manager gives it as the window asks).
    void showActive(QWidget &window) {
        window.show();
        window.raise();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
    }
    // Starts the reader once the program's windows stand.
    ScreenReader &reader() {
        if (!m_reader) {
            m_reader = std::make_unique<ScreenReader>();
            EXPECT_TRUE(m_reader->failure().isEmpty()) << m_reader->failure().toStdString();
        }
        return *m_reader;
    }

private:
    std::unique_ptr<ScreenReader> m_reader;
};

} // namespace testing_support
