#include "platform/application/TApplication.h"

#include "platform/text/Utf8.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <stdexcept>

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
    for (int index = 0; index < count && (index == 0 || reader.jumpToImage(index)); ++index)
        if (const QImage image = reader.read(); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// A word joiner: no line break on either side of it, and nothing shown.
constexpr QChar WordJoiner(0x2060);

} // namespace

QString BreakOnlyAtSpaces(const QString& text)
{
    QString kept;
    kept.reserve(text.size() + text.size() / 4);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        kept += QStringView(text).sliced(from, at - from);
        from = at;
        const QChar before = text.at(at - 1);
        if (!before.isSpace() && !breaks.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak))
            kept += WordJoiner;
    }
    kept += QStringView(text).sliced(from);
    return kept;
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
    SetExceptionHandler([this](const std::exception& error) { HandleException(error); });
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
    QMetaObject::invokeMethod(
        this, [code = std::move(code)] { Dispatch(code); }, Qt::QueuedConnection);
}

void TApplication::HandleException(const std::exception& error)
{
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error, const QString& informative)
{
    QString line = informative;
    const auto* streamError = dynamic_cast<const EStreamError*>(&error);
    if (line.isEmpty() && streamError && streamError->Fault()) {
        const TFileFault& fault = *streamError->Fault();
        QString hint;
        if (FOnFileHint)
            FOnFileHint(fault, ReasonOf(fault), hint);
        line = FileFaultLine(fault, hint);
    }
    MessageBox(std::string(error.what()) + ".", FTitle, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, line);
}

QMessageBox::StandardButton TApplication::MessageBox(const std::string& text, const std::string& caption,
                                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     const QString& informative)
{
    const TMessageBoxRequest request{Utf8ToQString(caption), Utf8ToQString(text), informative, icon, buttons,
                                     defaultButton};
    if (FMessageBoxHook)
        return FMessageBoxHook(request);
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(request.Icon, request.Caption, BreakOnlyAtSpaces(request.Text), request.Buttons, active);
    if (!request.Informative.isEmpty())
        box.setInformativeText(BreakOnlyAtSpaces(request.Informative));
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
