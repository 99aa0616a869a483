#pragma once
// The platform's item list interface: an ordered sequence of (text, data) pairs with 16-bit
// signed indices from 0. A text is 0 to 255 characters (Unicode code points) of any script in
// UTF-8, kept as given (not normalised), and never holds a zero character: a longer text is cut
// after its 255th character, never inside one, and a text with a zero character is cut there.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TStrings {
public:
    // 16-bit signed indices: no list holds more items than this.
    static constexpr int MaxCount = 32767;
    // In characters; a text's UTF-8 takes up to four bytes for each.
    static constexpr std::size_t MaxTextLength = 255;

    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    // The text at index; it stays valid until the list changes.
    virtual const std::string& Strings(int index) const = 0;
    // How many times the list has changed: the texts from Strings stay valid, and their bytes
    // where they are, while this stays the same.
    std::uint64_t ChangeCount() const { return FChangeCount; }
    virtual std::int32_t Data(int index) const = 0;

    // Appends a text with its data value and returns its index (a sorting list may place it
    // elsewhere than at the end).
    virtual int Add(std::string_view text, std::int32_t data = 0);
    // Inserts a text with its data value at an index from 0 to Count().
    void Insert(int index, std::string_view text, std::int32_t data = 0);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // Replaces every item by those of source: clear, then append each pair in order, with
    // redrawing suspended for the whole replacement.
    void Assign(const TStrings& source);
    // Replaces every item by the texts, each with data value 0, as Assign does, taking the texts
    // over: a list that can keeps the very strings, copying no text. Each text is cut as the
    // list keeps it. EOutOfResources "Unable to insert a line" before anything changes when the
    // texts are more than a list holds. texts is left empty.
    virtual void AssignTexts(std::vector<std::string>&& texts);
    // Puts the items in a new order, each with its data value, in one replacement with
    // redrawing suspended: afterwards the item at index i is the one that was at order[i]. The
    // selection is gone afterwards, as after any replacement. EListError "List index out of
    // bounds", before anything changes, unless order holds every index of the list once.
    virtual void Reorder(std::span<const int> order);

    // Suspend and resume redrawing; calls nest, the outermost pair counts.
    void BeginUpdate();
    void EndUpdate();

    // A text as the list keeps it.
    static std::string ItemText(std::string_view text);

    // EListError "List index out of bounds" unless 0 <= index < limit: the one index check of
    // every item list and list box. Inline: every access of an item checks its index.
    static void CheckIndex(int index, int limit)
    {
        if (index < 0 || index >= limit)
            RaiseIndexError();
    }
    // EOutOfResources "Unable to insert a line" when count items are more than a list holds: the
    // one room check, also for a list of texts gathered before it becomes a list's items.
    static void CheckCount(std::size_t count);

protected:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // Stores an already checked text at a checked index (0 to Count(), room checked).
    virtual void InsertItem(int index, std::string text, std::int32_t data) = 0;
    // What each change of the items calls, before anything changes.
    void NoteChange() { ++FChangeCount; }
    // Called when redrawing is first suspended and when it is finally resumed.
    virtual void SetUpdateState(bool updating);

    // EOutOfResources when the list is full.
    void CheckRoom() const { CheckCount(static_cast<std::size_t>(Count()) + 1); }
    // Cuts a text in place as the list keeps it (see ItemText).
    static void CutToItemText(std::string& text);
    // EListError unless order holds every index of a list of count items once.
    static void CheckPermutation(std::span<const int> order, int count);

private:
    [[noreturn]] static void RaiseIndexError();

    int FUpdateCount = 0;
    std::uint64_t FChangeCount = 0;
};
