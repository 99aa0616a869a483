#include "platform/application/TApplication.h"

#include "platform/text/Utf8.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <stdexcept>
#include <vector>

TApplication* Application = nullptr;

namespace {

constexpr qsizetype MaxTitleLength = 63;

// The program's icon resource, in the icon file format (each of its images). The format is
// named: a resource has no file suffix, and guessing the format from the contents would load
// every image plugin at start-up.
QIcon MainIcon(const QString& resource)
{
    QIcon icon;
    QImageReader reader(resource, "ico");
    const int count = std::max(1, reader.imageCount());
    // The first image is read without a jump, so a file whose images cannot be counted still
    // yields one. A failed jump ends the loop.
    for (int index = 0; index < count && (index == 0 || reader.jumpToImage(index)); ++index)
        if (const QImage image = reader.read(); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// How wide a box's lines are at most, in average characters of its font.
constexpr int BoxLineCharacters = 60;
// The box wraps its text again where the box would be wider than half the screen or 500 pixels
// (Qt's soft limit); its lines stay inside that, beside its icon and margins.
constexpr int BoxSoftLimit = 500;
constexpr int BoxIconAndMargins = 100;

// The width of a box's lines on the screen.
int BoxLineWidth(const QFontMetrics& metrics, const QScreen& screen)
{
    const int softLimit = std::min(screen.availableGeometry().width() / 2, BoxSoftLimit);
    return std::min(BoxLineCharacters * metrics.averageCharWidth(), softLimit - BoxIconAndMargins);
}

// The spaces of a line that a line may break at: every space outside the kept phrases.
std::vector<bool> BreakableSpaces(const QString& line, const QStringList& keptWhole)
{
    std::vector<bool> breakable(static_cast<std::size_t>(line.size()));
    for (qsizetype at = 0; at < line.size(); ++at)
        breakable[static_cast<std::size_t>(at)] = line.at(at) == u' ';
    for (const QString& phrase : keptWhole) {
        if (phrase.isEmpty())
            continue;
        for (qsizetype from = line.indexOf(phrase); from != -1; from = line.indexOf(phrase, from + 1))
            std::fill(breakable.begin() + from, breakable.begin() + from + phrase.size(), false);
    }
    return breakable;
}

// One line of the text (without line breaks of its own), broken at breakable spaces where it
// is wider than width.
QString WrapLine(const QString& line, const QFontMetrics& metrics, int width, const QStringList& keptWhole)
{
    const std::vector<bool> breakable = BreakableSpaces(line, keptWhole);
    QString wrapped = line;
    qsizetype lineStart = 0;
    qsizetype lastBreak = -1;
    for (qsizetype at = 0; at <= line.size(); ++at) {
        const bool end = at == line.size();
        if (!end && !breakable[static_cast<std::size_t>(at)])
            continue;
        // The words up to here, from the start of the line.
        if (metrics.horizontalAdvance(line.sliced(lineStart, at - lineStart)) > width && lastBreak >= lineStart) {
            wrapped[lastBreak] = u'\n';
            lineStart = lastBreak + 1;
        }
        lastBreak = at;
    }
    return wrapped;
}

} // namespace

QString BoxLines(const QString& text, const QFontMetrics& metrics, int width, const QStringList& keptWhole)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = WrapLine(line, metrics, width, keptWhole);
    return lines.join(u'\n');
}

std::string TitleFromExeName(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    name = name.left(1) + name.mid(1).toLower();
    name.truncate(MaxTitleLength);
    return QStringToUtf8(name);
}

TApplication::TApplication()
{
    if (Application || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::logic_error("TApplication needs a QApplication and is made only once at a time");
    Application = this;
    SetExceptionHandler([this](const std::exception& error, QObject* sender) { HandleException(error, sender); });
    FTitle = TitleFromExeName(QCoreApplication::applicationFilePath());
    // The main form's closing ends the loop, not the last window's.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (const QString mainIcon = QStringLiteral(":/MAINICON"); QFile::exists(mainIcon))
        SetIcon(MainIcon(mainIcon));
}

TApplication::~TApplication()
{
    // The forms go first, while Application still reaches this object.
    qDeleteAll(children());
    // The handler captured this object and must not outlive it.
    SetExceptionHandler({});
    Application = nullptr;
}

void TApplication::SetTitle(const std::string& title)
{
    FTitle = title.substr(0, MaxTitleLength);
}

void TApplication::SetIcon(const QIcon& icon)
{
    FIcon = icon;
    QApplication::setWindowIcon(FIcon);
}

void TApplication::SetMainForm(TForm* form)
{
    FMainForm = form;
    connect(form, &TForm::Closed, this, &TApplication::Terminate);
}

int TApplication::Run()
{
    if (!FMainForm)
        return 1;
    FMainForm->Show();
    return QApplication::exec();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}

void TApplication::Post(std::function<void()> code)
{
    // The call is bound to this object, so Qt drops it if the application object is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [code = std::move(code)] { Dispatch(code); }, Qt::QueuedConnection);
}

void TApplication::HandleException(const std::exception& error, QObject* sender)
{
    QString hint;
    if (FOnExceptionHint)
        FOnExceptionHint(sender, error, hint);
    ShowException(error, hint);
}

void TApplication::ShowException(const std::exception& error, const QString& informative)
{
    TMessageBoxRequest request{Utf8ToQString(FTitle),
                               Utf8ToQString(std::string(error.what()) + "."),
                               informative,
                               QMessageBox::Critical,
                               QMessageBox::Ok,
                               QMessageBox::Ok,
                               {}};
    const auto* streamError = dynamic_cast<const EStreamError*>(&error);
    if (request.Informative.isEmpty() && streamError && streamError->Fault()) {
        const TFileFault& fault = *streamError->Fault();
        QString hint;
        if (FOnFileHint)
            FOnFileHint(fault, ReasonOf(fault), hint);
        request.Informative = FileFaultLine(fault, hint);
        if (!hint.isEmpty())
            request.KeptWhole.append(hint);
    }
    ShowBox(request);
}

QMessageBox::StandardButton TApplication::MessageBox(const std::string& text, const std::string& caption,
                                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     const QString& informative)
{
    return ShowBox({Utf8ToQString(caption), Utf8ToQString(text), informative, icon, buttons, defaultButton, {}});
}

QMessageBox::StandardButton TApplication::ShowBox(const TMessageBoxRequest& request)
{
    if (FMessageBoxHook)
        return FMessageBoxHook(request);
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(request.Icon, request.Caption, QString(), request.Buttons, active);
    // Plain text in lines of their own making, narrow enough that the box does not wrap them
    // again: Qt's own wrapping breaks after "/" or "-" as well as at spaces.
    const QFontMetrics metrics(box.font());
    const int width = BoxLineWidth(metrics, active ? *active->screen() : *QGuiApplication::primaryScreen());
    box.setTextFormat(Qt::PlainText);
    box.setText(BoxLines(request.Text, metrics, width, request.KeptWhole));
    if (!request.Informative.isEmpty())
        box.setInformativeText(BoxLines(request.Informative, metrics, width, request.KeptWhole));
    // The informative line would wrap at the width of the text above it.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setWordWrap(false);
    box.setDefaultButton(request.DefaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    if (active)
        active->activateWindow();
    return chosen;
}

void TApplication::SetMessageBoxHook(TMessageBoxHook hook)
{
    FMessageBoxHook = std::move(hook);
}
