#pragma once
// An event: a member function bound to an object, or empty. Events are small values; two are
// equal when they bind the same member function to the same object.
//
//     OnClick = TNotifyEvent::Bind<&TMainForm::OkButtonClick>(this);
//     if (OnClick) OnClick(this);

template <class... Args>
class TMethodEvent {
public:
    // The empty event.
    TMethodEvent() = default;

    template <auto Method, class T>
    static TMethodEvent Bind(T* object)
    {
        return TMethodEvent(object, [](void* self, Args... args) { (static_cast<T*>(self)->*Method)(args...); });
    }

    explicit operator bool() const { return FCode != nullptr; }

    void operator()(Args... args) const { FCode(FObject, args...); }

    bool operator==(const TMethodEvent&) const = default;

private:
    using Code = void (*)(void*, Args...);

    TMethodEvent(void* object, Code code) : FObject(object), FCode(code) {}

    void* FObject = nullptr;
    Code FCode = nullptr;
};

class TWinControl;

// The event of a click and of other plain notifications: Sender is the control it comes from.
using TNotifyEvent = TMethodEvent<TWinControl*>;
