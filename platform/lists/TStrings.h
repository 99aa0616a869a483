#pragma once
// The platform's item list interface: an ordered sequence of (text, data) pairs with 16-bit
// signed indices from 0. A text is 0 to 255 bytes in the ANSI code page and never holds a zero
// byte: a longer text is cut at 255 bytes, a text with a zero byte is cut there.

#include <cstdint>
#include <string>
#include <string_view>

class TStrings {
public:
    // 16-bit signed indices: no list holds more items than this.
    static constexpr int MaxCount = 32767;
    static constexpr std::size_t MaxTextLength = 255;

    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    // The text at index; it stays valid until the list changes.
    virtual const std::string& Strings(int index) const = 0;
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
    // The same for a source that is about to go: its texts are moved rather than copied where
    // the two lists allow it (a list of the same kind takes over the items whole; otherwise each
    // text is moved, which still copies the bytes of a text short enough to live inside its
    // std::string). The source is left empty.
    virtual void Assign(TStrings&& source);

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

protected:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // Stores an already checked text at a checked index (0 to Count(), room checked).
    virtual void InsertItem(int index, std::string text, std::int32_t data) = 0;
    // For a replacement from a list about to go: the text at index (a checked index), moved out
    // where the list can do so (it keeps an empty text there), else copied.
    virtual std::string TakeString(int index);
    // Adds a text moved out of another list where Add would put it: at the end. A list whose Add
    // places texts elsewhere places these the same way.
    virtual void AddTaken(std::string text, std::int32_t data);
    // Called when redrawing is first suspended and when it is finally resumed.
    virtual void SetUpdateState(bool updating);

    // EOutOfResources when the list is full.
    void CheckRoom() const;

private:
    [[noreturn]] static void RaiseIndexError();

    int FUpdateCount = 0;
};
