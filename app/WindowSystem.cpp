#include "app/WindowSystem.h"

#include "app/CommandLine.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The display the window is to go to, as Qt will choose it: the -display option, then the
// environment.
QString NamedDisplay(const TCommandLine& commandLine)
{
    if (!commandLine.Display.isEmpty())
        return commandLine.Display;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const QString display = qEnvironmentVariable(variable); !display.isEmpty())
            return display;
    return {};
}

QString NamedPlatform(const TCommandLine& commandLine)
{
    return commandLine.Platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : commandLine.Platform;
}

// Qt reports a display it cannot reach, or a platform plugin it cannot find, with a few
// warnings and then a fatal message, after which it aborts. While the QApplication is being made, its messages are held
// back: they are passed on once it stands, and replaced by the program's one line when Qt gives up.
struct THeldMessage {
    QtMsgType Type;
    QByteArray File, Function, Category;
    int Line;
    QString Text;
};

std::vector<THeldMessage> HeldMessages;
QByteArray CannotOpenLine;
// The first platform plugin that Qt asked for and did not find, if any.
QString MissingPlugin;

// The Debian package that brings a platform plugin of the two window systems, when known.
QString PackageOfPlugin(const QString& plugin)
{
    if (plugin.startsWith(QLatin1String("wayland")))
        return QStringLiteral("qt6-wayland");
    if (plugin == QLatin1String("xcb"))
        return QStringLiteral("libqt6gui6");
    return {};
}

// Why the window cannot be opened: a platform plugin that is not installed, else the display.
QByteArray CannotOpenReason()
{
    if (MissingPlugin.isEmpty())
        return CannotOpenLine;
    QString line = QString("%1: cannot open a window: the Qt platform plugin \"%2\" is not installed")
                       .arg(ProgramName, MissingPlugin);
    if (const QString package = PackageOfPlugin(MissingPlugin); !package.isEmpty())
        line += QString(" (it comes with the package %1)").arg(package);
    return (line + '\n').toLocal8Bit();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Still inside QApplication's constructor: nothing may be torn down from here.
        std::fputs(CannotOpenReason().constData(), stderr);
        std::fflush(stdout);
        std::_Exit(ExitNoWindow);
    }
    // Making its platform integration, Qt looks for a sandbox's marker file in the runtime folder
    // and, where XDG_RUNTIME_DIR is unset (xvfb-run as root, a cron job), says that it falls back
    // to a folder of its own. The program itself reads XDG_RUNTIME_DIR, uses it only when it is
    // set and safe, and never uses Qt's fallback, so that line tells the user nothing.
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // Qt names a platform plugin it looked for and found nowhere so, before it gives up.
    static const QRegularExpression notFound(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]+)\""));
    if (const QRegularExpressionMatch match = notFound.match(text); match.hasMatch() && MissingPlugin.isEmpty())
        MissingPlugin = match.captured(1);
    HeldMessages.push_back({type, context.file, context.function, context.category, context.line, text});
}

void PassOn(QtMessageHandler handler)
{
    for (const THeldMessage& message : HeldMessages) {
        const QMessageLogContext context(message.File.constData(), message.Line, message.Function.constData(),
                                         message.Category.constData());
        handler(message.Type, context, message.Text);
    }
    HeldMessages.clear();
}

} // namespace

std::unique_ptr<QApplication> OpenWindowSystem(int& argc, char** argv, const TCommandLine& commandLine)
{
    const QString display = NamedDisplay(commandLine);
    const QString platform = NamedPlatform(commandLine);
    if (display.isEmpty() && platform.isEmpty()) {
        std::fprintf(stderr,
                     "%s: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "to run it on a virtual one: xvfb-run -a %s\n",
                     ProgramName, ProgramName);
        return nullptr;
    }
    const QString where = display.isEmpty() ? QString("with the Qt platform \"%1\"").arg(platform)
                                            : QString("on the display %1").arg(display);
    CannotOpenLine = QString("%1: cannot open a window %2; to run it on a virtual display: xvfb-run -a %1\n")
                         .arg(ProgramName, where)
                         .toLocal8Bit();

    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    PassOn(previous);
    return application;
}
