#pragma once
// An event: a member function bound to an object, or empty. Events are small values; two are
// equal when they bind the same member function to the same object.
//
//     OnClick = TNotifyEvent::Bind<&TMainForm::OkButtonClick>(this);
//     if (OnClick) OnClick(this);
//
// TMethod is a handler of any event type, such as a form offers by name for a stored form
// description to bind (TNamedHandler); it becomes the event whose parameters it has.

#include <typeinfo>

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
    friend class TMethod;
    using Code = void (*)(void*, Args...);

    TMethodEvent(void* object, Code code) : FObject(object), FCode(code) {}

    void* FObject = nullptr;
    Code FCode = nullptr;
};

class TWinControl;

// The event of a click and of other plain notifications: Sender is the control it comes from.
using TNotifyEvent = TMethodEvent<TWinControl*>;

namespace methodevent {

// The event type a member function fits: the one with its parameters.
template <class Method>
struct EventOf;
template <class T, class... Args>
struct EventOf<void (T::*)(Args...)> {
    using Type = TMethodEvent<Args...>;
};

} // namespace methodevent

class TMethod {
public:
    // No handler.
    TMethod() = default;

    template <auto Method, class T>
    static TMethod Bind(T* object)
    {
        using Event = typename methodevent::EventOf<decltype(Method)>::Type;
        const Event event = Event::template Bind<Method>(object);
        // A function pointer converted to another function pointer type and back is the same.
        return TMethod(event.FObject, reinterpret_cast<void (*)()>(event.FCode), typeid(Event));
    }

    explicit operator bool() const { return FCode != nullptr; }

    // Whether the handler has the parameters of Event.
    template <class Event>
    bool Fits() const
    {
        return FType && *FType == typeid(Event);
    }

    // The handler as an event of type Event; the empty event when it does not fit.
    template <class Event>
    Event As() const
    {
        if (!Fits<Event>())
            return {};
        return Event(FObject, reinterpret_cast<typename Event::Code>(FCode));
    }

private:
    TMethod(void* object, void (*code)(), const std::type_info& type) : FObject(object), FCode(code), FType(&type) {}

    void* FObject = nullptr;
    void (*FCode)() = nullptr;
    const std::type_info* FType = nullptr;
};
