#pragma once
// A countdown clock drawn as a filled image: it wiggles as the fill runs low, and harder when
// it is nearly empty.
#include "engine/component.h"
#include "engine/ref.h"

class Animator;

namespace QZUtils {

class ClockInvoker : public Component {
public:
    Ref<Animator> Clock;  // states "Wiggle", "Wiggle2" and "New State"
    void Update() override;
};

}  // namespace QZUtils
