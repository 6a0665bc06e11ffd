#pragma once
// Open-on-demand panels: Activate() opens every instance of T that exists; Activate(false) also
// leaves a note so that an instance created later opens as soon as it is created.
#include "engine/component.h"
#include "engine/ref.h"
#include "qzutils/event.h"

namespace QZUtils {

template <typename T>
class ObjectActivator : public Component {
public:
    static void Activate() { Activate(false); }
    static void Activate(bool showNow) {
        if (!showNow) activate = true;
        OnOpenInvoke.Invoke();
    }
    static bool IsActivationPending() { return activate; }
    // Forgets a pending activation (tests, a fresh run).
    static void ResetActivation() { activate = false; }

    void OnCreate() override {
        // A weak handle: a world torn down without OnDestroy must not leave a dangling handler.
        subscription = OnOpenInvoke.Add([self = Ref<ObjectActivator>(this)] {
            if (self) self->Open();
        });
        if (activate) Open();
    }
    void OnDestroy() override { OnOpenInvoke.Remove(subscription); }

protected:
    // Panels override this to show themselves, then call the base.
    virtual void Open() { activate = false; }

private:
    static inline bool activate = false;
    static inline Event<> OnOpenInvoke;
    typename Event<>::Token subscription = 0;
};

template <typename T>
class PopUpActivator : public ObjectActivator<T> {
protected:
    void Open() override { ObjectActivator<T>::Open(); }
};

}  // namespace QZUtils
