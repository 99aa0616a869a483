// A second start asks the open window to come to the front: where the socket may be, and the
// exchange between the two programs (both sides in this process, the asker on a thread of its
// own, as it blocks while the first answers from its event loop).

#include "app/OpenWindow.h"

#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <future>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A runtime folder of the user's own, as the desktop session makes it.
class OpenWindow : public testing::Test {
protected:
    OpenWindow()
    {
        ::chmod(QFile::encodeName(FRuntime.path()).constData(), 0700);
        FEnvironment.Set("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()).constData());
    }

    // Asks as a second program would, while this thread's event loop lets the first answer.
    bool Ask(const QString& socket, const QByteArray& token = {})
    {
        auto answer =
            std::async(std::launch::async, [socket, token] { return AskOpenWindowToFront(socket, token, 1000ms); });
        while (answer.wait_for(0ms) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return answer.get();
    }

    QTemporaryDir FRuntime;
    ScopedEnvironment FEnvironment;
};

} // namespace

TEST_F(OpenWindow, TheSocketIsOnlyInTheUsersOwnRuntimeFolder)
{
    const std::string folder = QFile::encodeName(FRuntime.path()).toStdString();
    EXPECT_EQ(OpenWindowSocketPath({2049, 77}), FRuntime.path() + "/phonelist-2049-77.socket");

    const std::string link = folder + "-link";
    ASSERT_EQ(::symlink(folder.c_str(), link.c_str()), 0);
    const struct {
        const char* Name;
        std::optional<std::string> Value;
        mode_t Mode;
    } refused[] = {
        {"unset", std::nullopt, 0700},        {"empty", "", 0700},
        {"relative", "runtime", 0700},        {"a symbolic link", link, 0700},
        {"readable by others", folder, 0755}, {"writable by the group", folder, 0770},
    };
    for (const auto& [name, value, mode] : refused) {
        SCOPED_TRACE(name);
        ::chmod(folder.c_str(), mode);
        FEnvironment.Set("XDG_RUNTIME_DIR", value ? value->c_str() : nullptr);
        EXPECT_EQ(OpenWindowSocketPath({2049, 77}), std::nullopt);
    }
    ::unlink(link.c_str());
    ::chmod(folder.c_str(), 0700);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        FEnvironment.Set("XDG_RUNTIME_DIR", folder.c_str());
        EXPECT_EQ(OpenWindowSocketPath({2049, 77}), std::nullopt) << "another user's folder";
    }
}

// The first answers whether its window is in front; with nobody listening the second hears
// nothing and shows its box.
TEST_F(OpenWindow, TheSecondHearsWhetherTheFirstsWindowIsInFront)
{
    const QString socket = *OpenWindowSocketPath({1, 2});
    EXPECT_FALSE(Ask(socket)) << "nobody listens";

    for (const bool inFront : {true, false}) {
        int asked = 0;
        TOpenWindowServer first(socket, [&](const QByteArray&) {
            ++asked;
            return inFront;
        });
        ASSERT_TRUE(first.Listening());
        EXPECT_EQ(Ask(socket), inFront);
        EXPECT_EQ(Ask(socket), inFront);
        EXPECT_EQ(asked, 2);
    }
    EXPECT_FALSE(QFile::exists(socket)) << "the first removes its socket when it ends";
}

// The asker's activation token reaches the first's bring-to-front as it is, which the window
// system needs on Wayland to let a program activate its window; it goes into no environment.
TEST_F(OpenWindow, TheAskersActivationTokenReachesTheFirst)
{
    const QString socket = *OpenWindowSocketPath({1, 3});
    QByteArray seen;
    bool inEnvironment = false;
    TOpenWindowServer first(socket, [&](const QByteArray& token) {
        seen = token;
        inEnvironment = qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN");
        return true;
    });
    FEnvironment.Set("XDG_ACTIVATION_TOKEN", nullptr);
    EXPECT_TRUE(Ask(socket, "token-of-the-second_42"));
    EXPECT_EQ(seen, "token-of-the-second_42");
    EXPECT_FALSE(inEnvironment);
    // Only a token as the window system hands them out: one line, printable, no spaces.
    seen = "none";
    EXPECT_TRUE(Ask(socket, "two words\nFOO=1"));
    EXPECT_EQ(seen, "");
}
