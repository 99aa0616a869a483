#include "component/widget/QuorvelListBox.h"

#include "component/TQuorvel.h"
#include "platform/errors/Exceptions.h"

#include <QEvent>
#include <QListView>

#include <cassert>
#include <utility>
#include <vector>

namespace {

// Qt's own size hint for a scroll area, for the widget before its list box has a window.
constexpr QSize DefaultSize(256, 192);

// A text as the list box keeps it, in UTF-8: up to its first zero character, and no more than
// MaxTextLength code points of it.
std::string ItemText(const QString& text)
{
    qsizetype end = text.indexOf(QChar(0));
    if (end < 0)
        end = text.size();
    qsizetype units = 0;
    for (int points = 0; units < end && points < QuorvelListBox::MaxTextLength; ++points)
        units += (text.at(units).isHighSurrogate() && units + 1 < end) ? 2 : 1;
    return text.first(units).toUtf8().toStdString();
}

QString WidgetText(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// What the widget holds: the sorting list box, whose window it places in itself at every
// creation, and the comparison it hands the list box as its event.
class QuorvelListBoxHost final : public TQuorvel {
public:
    explicit QuorvelListBoxHost(QuorvelListBox& widget) : TQuorvel(nullptr), FWidget(widget) {}

    // Runs an action on the list box; what it raises becomes false and errorOccurred.
    template <class Action>
    bool Try(Action&& action)
    {
        try {
            action();
            return true;
        } catch (const Exception& error) {
            emit FWidget.errorOccurred(QString::fromStdString(error.Message()));
            return false;
        }
    }

    // Try for an action that changes the items: itemsChanged once it has.
    template <class Action>
    bool Change(Action&& action)
    {
        if (!Try(std::forward<Action>(action)))
            return false;
        emit FWidget.itemsChanged();
        NoteCurrentRow();
        return true;
    }

    // currentRowChanged when the selected row is another than the one last told: a change of the
    // items moves it or takes it away, and a new window has none.
    void NoteCurrentRow()
    {
        const int row = ItemIndex();
        if (row == FCurrentRow)
            return;
        FCurrentRow = row;
        emit FWidget.currentRowChanged(row);
    }

    bool Sort()
    {
        const bool sorted = Sorted();
        const bool done = Try([&] {
            SetOnCompare(FComparison ? TCompareItemsEvent::Bind<&QuorvelListBoxHost::Compare>(this)
                                     : TCompareItemsEvent());
        });
        // A sort that failed may still have changed the items (a comparison that changed them).
        emit FWidget.itemsChanged();
        NoteCurrentRow();
        if (Sorted() != sorted)
            emit FWidget.sortedChanged(Sorted());
        return done;
    }

    std::shared_ptr<const QuorvelListBox::Comparison> FComparison;

protected:
    // The list box has no parent control, so no parent window is given: its window goes into
    // the widget.
    QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* /*parent*/) override
    {
        QWidget* window = TQuorvel::CreateWindowHandle(params, &FWidget);
        // A new child goes to the end of the focus chain: it takes the widget's own place, as
        // the window it replaces had.
        FWidget.setFocusProxy(nullptr);
        FWidget.setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(&FWidget, window);
        FWidget.setFocusPolicy(Qt::NoFocus);
        FWidget.setFocusProxy(window);
        if (FWidget.isVisible())
            window->show();
        auto* view = static_cast<QListView*>(window);
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, &FWidget,
                         [this] { NoteCurrentRow(); });
        return window;
    }

private:
    // The event the list box asks. The comparison is held for the call: it may assign another
    // one, which would otherwise destroy the one that runs.
    void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
    {
        const std::shared_ptr<const QuorvelListBox::Comparison> comparison = FComparison;
        // The list box asks this event only while a comparison is assigned: setComparison
        // assigns the empty event with the empty comparison.
        assert(comparison);
        leg = (*comparison)(WidgetText(S1), WidgetText(S2));
    }

    QuorvelListBox& FWidget;
    int FCurrentRow = -1;
};

QuorvelListBox::QuorvelListBox(QWidget* parent) : QWidget(parent), d(std::make_unique<QuorvelListBoxHost>(*this)) {}

// The list box goes first, and its window with it.
QuorvelListBox::~QuorvelListBox() = default;

int QuorvelListBox::count() const
{
    return d->Items().Count();
}

QString QuorvelListBox::item(int row) const
{
    return row >= 0 && row < count() ? WidgetText(d->Items().Strings(row)) : QString();
}

qint32 QuorvelListBox::itemData(int row) const
{
    return row >= 0 && row < count() ? d->Items().Data(row) : 0;
}

QStringList QuorvelListBox::items() const
{
    QStringList texts;
    texts.reserve(count());
    for (int row = 0; row < count(); ++row)
        texts.append(WidgetText(d->Items().Strings(row)));
    return texts;
}

void QuorvelListBox::setItems(const QStringList& texts)
{
    std::vector<std::string> kept;
    kept.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        kept.push_back(ItemText(text));
    d->Change([&] { d->Items().AssignTexts(std::move(kept)); });
}

bool QuorvelListBox::addItem(const QString& text, qint32 data)
{
    return d->Change([&] { d->Items().Add(ItemText(text), data); });
}

bool QuorvelListBox::insertItem(int row, const QString& text, qint32 data)
{
    return d->Change([&] { d->Items().Insert(row, ItemText(text), data); });
}

bool QuorvelListBox::removeItem(int row)
{
    return d->Change([&] { d->Items().Delete(row); });
}

void QuorvelListBox::clear()
{
    d->Change([&] { d->Items().Clear(); });
}

bool QuorvelListBox::setComparison(Comparison comparison)
{
    d->FComparison = comparison ? std::make_shared<const Comparison>(std::move(comparison)) : nullptr;
    return d->Sort();
}

bool QuorvelListBox::sortItems()
{
    return d->Sort();
}

bool QuorvelListBox::hasComparison() const
{
    return d->FComparison != nullptr;
}

bool QuorvelListBox::isSorted() const
{
    return d->Sorted();
}

void QuorvelListBox::setSorted(bool sorted)
{
    if (sorted == isSorted())
        return;
    d->SetSorted(sorted);
    emit sortedChanged(sorted);
    // Switched on, the list box sorts the items there are.
    if (sorted)
        emit itemsChanged();
    d->NoteCurrentRow();
}

int QuorvelListBox::itemHeight() const
{
    return d->ItemHeight();
}

void QuorvelListBox::setItemHeight(int height)
{
    if (height == itemHeight())
        return;
    d->SetItemHeight(height);
    emit itemHeightChanged(height);
}

double QuorvelListBox::about() const
{
    return d->About();
}

void QuorvelListBox::setAbout(double value)
{
    d->SetAbout(value);
}

int QuorvelListBox::currentRow() const
{
    return d->ItemIndex();
}

bool QuorvelListBox::setCurrentRow(int row)
{
    return d->Try([&] { d->SetItemIndex(row); });
}

QSize QuorvelListBox::sizeHint() const
{
    return d->HandleAllocated() ? d->Handle()->sizeHint() : DefaultSize;
}

QSize QuorvelListBox::minimumSizeHint() const
{
    return d->HandleAllocated() ? d->Handle()->minimumSizeHint() : QSize();
}

// The list box's window is created as the widget is first shown, as a form's control gets its
// window when the form shows.
bool QuorvelListBox::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        d->HandleNeeded();
    return QWidget::event(event);
}

void QuorvelListBox::resizeEvent(QResizeEvent* event)
{
    d->SetBounds(0, 0, width(), height());
    QWidget::resizeEvent(event);
}
