#pragma once
// A skeletal character of our own: bones in a tree, slots that each hang one picture (an
// attachment) from a bone in a fixed draw order, and skins, named sets of attachments by slot and
// key. The bones are scene objects under the skeleton's object, so animation clips key their
// transforms by path and the existing clip players and animators play them. In the world every
// slot is a sprite; under an interface canvas a SkeletonGraphic (engine/ui/skeleton_graphic.h)
// draws the slots instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/sprite.h"

class SceneObject;
class SpriteRenderer;

// A picture hung on a bone: its centre `position` from the bone in skeleton units (100 of the
// picture's pixels each), turned by `rotation` degrees.
struct SkeletonAttachment {
    SpritePtr picture{};
    // The part of the picture shown, in its pixels from its top left, for a sheet that holds
    // several pieces; no size shows all of it. A copy with another picture shows the same part
    // of that one.
    Rect region{};
    Vector2 position{};
    float rotation = 0;

    // What the slot draws: the picture, or a cut of the region of it (cached by name).
    SpritePtr Sprite() const;
};

// Attachments by slot name and key.
class Skin {
public:
    struct Entry {
        std::string slot, key;
        SkeletonAttachment attachment;
    };

    Skin() = default;
    explicit Skin(std::string skinName) : name(std::move(skinName)) {}

    std::string name;

    // Replaces what the skin held under the same slot and key.
    void Set(std::string slot, std::string key, SkeletonAttachment attachment);
    const SkeletonAttachment* Find(std::string_view slot, std::string_view key) const;

private:
    std::vector<Entry> entries;
};

struct BoneData {
    std::string name{};
    std::string parent{};  // empty: hangs from the skeleton's object
    Vector2 position{};    // from the parent, in skeleton units
    float rotation = 0;
};

struct SlotData {
    std::string name{};
    std::string bone{};
    std::string attachment{};  // the key shown at setup; empty shows nothing
    bool visible = true;       // a hidden slot's object is inactive until a clip shows it
};

struct SkeletonData {
    std::vector<BoneData> bones;  // each after its parent
    std::vector<SlotData> slots;  // back to front
    Skin defaultSkin;             // what every skin falls back on
    std::vector<Skin> skins;
    Rect bounds{};  // what the skeleton covers at rest, in skeleton units around its origin

    const Skin* FindSkin(std::string_view name) const;
    // The path below the skeleton's object by which clips key a bone ("Body/ArmLeft") or a
    // slot ("Body/ArmLeft/ArmLeftUpper"); empty for an unknown name.
    std::string BonePath(std::string_view bone) const;
    std::string SlotPath(std::string_view slot) const;
};

class Skeleton : public Component {
public:
    struct SlotState {
        Ref<SceneObject> object{};       // child of its bone, placed where its attachment hangs
        Ref<SpriteRenderer> renderer{};  // in the world only
        std::string key{};
        bool shown = false;  // an attachment was found under the key
        SkeletonAttachment attachment{};
        SpritePtr sprite{};
    };

    // Makes the bones and slots of `data` under this object (once) and shows the data's first
    // skin, or the default skin alone. On an interface element (the object has a RectTransform)
    // a SkeletonGraphic is added to draw it; elsewhere each slot gets a sprite renderer.
    void Setup(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* Data() const { return data.get(); }

    // An unknown name logs an error and keeps the skin that is shown.
    bool SetSkin(std::string_view name);
    // A skin made at run time (a mix of others, engine/skin_mix_and_match.h).
    void SetSkin(std::shared_ptr<const Skin> newSkin);
    const Skin* CurrentSkin() const { return skin.get(); }

    // Shows the attachment under `key` in the slot, from the skin or else the default skin; an
    // empty key shows nothing. An unknown slot logs an error.
    bool SetAttachment(std::string_view slot, std::string key);
    // What the slot shows now, or nullptr.
    const SkeletonAttachment* Attachment(std::string_view slot) const;
    SceneObject* Bone(std::string_view name) const;
    SceneObject* Slot(std::string_view name) const;
    const std::vector<SlotState>& Slots() const { return slots; }

    // In the world, the slots draw at this sorting order, back to front within it.
    void SetSortingOrder(int order);

private:
    int SlotIndex(std::string_view name) const;
    void Show(SlotState& slot);

    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const Skin> skin;
    std::vector<Ref<SceneObject>> bones;
    std::vector<SlotState> slots;
};
