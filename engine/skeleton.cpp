/*
 * Builds a character's scene objects from shared skeleton data and keeps each slot's picture in
 * step with the current skin and the slot's key. Setup must run first: it makes the bones, then
 * the slots, in the order of the data, so an index into the data also finds the object made from
 * it. After that, a change of skin refreshes all the slots and a change of attachment refreshes
 * one, both through Show. Show copies the attachment it finds into the slot, places the slot's
 * object and passes the sprite to its renderer, if it has one.
 */
#include "engine/skeleton.h"

#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"

SpritePtr SkeletonAttachment::Sprite() const {
    // A region without a size means the whole picture, and a null picture is passed on as null, so
    // past this line there is a picture to cut.
    if (!picture || region.width <= 0 || region.height <= 0) return picture;
    const float x0 = region.x, y0 = region.y, x1 = region.x + region.width, y1 = region.y + region.height;
    // The name is what the sprite cache goes by, so it spells out the source and the region: x 0,
    // y 64, 32 by 32 of "hero" becomes "hero#0,64,32,32". Slots showing the same region then share
    // one sprite.
    std::string name = Format("{}#{},{},{},{}", picture->name, x0, y0, region.width, region.height);
    SpriteCut cut{.source = picture->name,
                  .x = x0,
                  .y = y0,
                  .width = region.width,
                  .height = region.height,
                  .outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
                  .rimWidth = 0};
    return Sprite::Cut(name, cut, picture->pixelsPerUnit);
}

void Skin::Set(std::string slot, std::string key, SkeletonAttachment attachment) {
    for (Entry& e : entries)
        if (e.slot == slot && e.key == key) {
            e.attachment = std::move(attachment);
            return;
        }
    entries.push_back({std::move(slot), std::move(key), std::move(attachment)});
}

// The pointer leads into the entries, so a later Set may overwrite what it shows or, by adding an
// entry, leave it dangling.
const SkeletonAttachment* Skin::Find(std::string_view slot, std::string_view key) const {
    for (const Entry& e : entries)
        if (e.slot == slot && e.key == key) return &e.attachment;
    return nullptr;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

std::string SkeletonData::BonePath(std::string_view bone) const {
    std::string path;
    std::string_view at = bone;
    // At most one step a bone, so a parent loop in bad data ends.
    for (size_t steps = 0; !at.empty() && steps <= bones.size(); ++steps) {
        const BoneData* b = nullptr;
        for (const BoneData& candidate : bones)
            if (candidate.name == at) b = &candidate;
        // An unknown bone or parent drops the part of the path already built, so the caller gets a
        // full path or nothing.
        if (!b) return {};
        // The walk goes from the bone up to the root, so each name goes in front: "ArmLeft" first,
        // then "Body/ArmLeft".
        path = path.empty() ? b->name : b->name + "/" + path;
        at = b->parent;
    }
    return path;
}

std::string SkeletonData::SlotPath(std::string_view slot) const {
    for (const SlotData& s : slots)
        if (s.name == slot) {
            std::string bone = BonePath(s.bone);
            // A slot whose bone is unknown answers its bare name, which matches Setup hanging such
            // a slot straight from the skeleton's object.
            return bone.empty() ? s.name : bone + "/" + s.name;
        }
    return {};
}

void Skeleton::Setup(std::shared_ptr<const SkeletonData> skeletonData) {
    if (data) {
        Log::Warning("Skeleton: \"{}\" is already set up", sceneObject().name());
        return;
    }
    if (!skeletonData) {
        Log::Error("Skeleton: \"{}\" was given no skeleton data", sceneObject().name());
        return;
    }
    data = std::move(skeletonData);
    // Searches only the bones made so far, which is why a parent must come before its children in
    // the data. Position i in one list must stay the same bone in the other.
    auto boneObject = [this](std::string_view name) -> SceneObject* {
        for (size_t i = 0; i < bones.size(); ++i)
            if (data->bones[i].name == name) return bones[i].get();
        return nullptr;
    };
    for (const BoneData& b : data->bones) {
        SceneObject* parent = b.parent.empty() ? &sceneObject() : boneObject(b.parent);
        if (!parent) {
            Log::Error("Skeleton: bone \"{}\" of \"{}\" hangs from \"{}\", which comes later or not at all; it hangs from the skeleton",
                       b.name, sceneObject().name(), b.parent);
            parent = &sceneObject();
        }
        SceneObject& bone = SceneObject::Create(b.name, *parent);
        bone.transform.localPosition = b.position;
        bone.transform.localRotation = b.rotation;
        bones.emplace_back(bone);
    }
    // Decides who draws: with a RectTransform the slots get no renderers and one SkeletonGraphic
    // serves them all; otherwise each slot gets its own.
    const bool onInterface = GetComponent<RectTransform>() != nullptr;
    for (size_t i = 0; i < data->slots.size(); ++i) {
        const SlotData& s = data->slots[i];
        SceneObject* bone = boneObject(s.bone);
        if (!bone) {
            Log::Error("Skeleton: slot \"{}\" of \"{}\" has no bone \"{}\"; it hangs from the skeleton", s.name, sceneObject().name(),
                       s.bone);
            bone = &sceneObject();
        }
        // Made in draw order: at one sorting order, renderers made later draw on top.
        SceneObject& object = SceneObject::Create(s.name, *bone);
        SlotState state;
        state.object = object;
        state.key = s.attachment;
        if (!onInterface) state.renderer = object.AddComponent<SpriteRenderer>();
        if (!s.visible) object.SetActive(false);
        slots.push_back(std::move(state));
    }
    if (onInterface && !GetComponent<SkeletonGraphic>()) sceneObject().AddComponent<SkeletonGraphic>();
    // This pointer leads to a skin inside the data but shares ownership of the data as a whole, so
    // the skin stays valid for as long as it is held. SetSkin by name does the same.
    if (!data->skins.empty()) skin = std::shared_ptr<const Skin>(data, &data->skins.front());
    // Runs once the slot list is complete and the skin chosen, since Show depends on both.
    for (SlotState& slot : slots) Show(slot);
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* found = data ? data->FindSkin(name) : nullptr;
    if (!found) {
        Log::Error("Skeleton: \"{}\" has no skin \"{}\"; it keeps {}", sceneObject().name(), name,
                   skin ? "\"" + skin->name + "\"" : std::string("its look"));
        return false;
    }
    SetSkin(std::shared_ptr<const Skin>(data, found));
    return true;
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> newSkin) {
    skin = std::move(newSkin);
    for (SlotState& slot : slots) Show(slot);
}

int Skeleton::SlotIndex(std::string_view name) const {
    if (!data) return -1;
    for (size_t i = 0; i < data->slots.size() && i < slots.size(); ++i)
        if (data->slots[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string key) {
    int i = SlotIndex(slot);
    if (i < 0) {
        Log::Error("Skeleton: \"{}\" has no slot \"{}\"", sceneObject().name(), slot);
        return false;
    }
    // The key is kept even when nothing is found under it, so a later skin that has it will show
    // it.
    slots[static_cast<size_t>(i)].key = std::move(key);
    Show(slots[static_cast<size_t>(i)]);
    return true;
}

// Points at the slot's own copy, which the next change of skin or attachment overwrites.
const SkeletonAttachment* Skeleton::Attachment(std::string_view slot) const {
    int i = SlotIndex(slot);
    return i >= 0 && slots[static_cast<size_t>(i)].shown ? &slots[static_cast<size_t>(i)].attachment : nullptr;
}

SceneObject* Skeleton::Bone(std::string_view name) const {
    if (!data) return nullptr;
    for (size_t i = 0; i < bones.size(); ++i)
        if (data->bones[i].name == name) return bones[i].get();
    return nullptr;
}

SceneObject* Skeleton::Slot(std::string_view name) const {
    int i = SlotIndex(name);
    return i >= 0 ? slots[static_cast<size_t>(i)].object.get() : nullptr;
}

// Slots on an interface have no renderer, so there this changes nothing.
void Skeleton::SetSortingOrder(int order) {
    for (SlotState& slot : slots)
        if (slot.renderer) slot.renderer->sortingOrder = order;
}

// Works out the slot's index from its address, so it must be given an element of `slots` itself
// and not a copy.
void Skeleton::Show(SlotState& slot) {
    const size_t i = static_cast<size_t>(&slot - slots.data());
    const std::string& slotName = data->slots[i].name;
    const SkeletonAttachment* found = nullptr;
    if (!slot.key.empty()) {
        if (skin) found = skin->Find(slotName, slot.key);
        // The default skin fills in whatever the current skin lacks for this slot and key.
        if (!found) found = data->defaultSkin.Find(slotName, slot.key);
    }
    slot.shown = found != nullptr;
    // With nothing found, a blank attachment clears the sprite and puts the object back at its
    // bone's origin without rotation, so nothing of the old picture's placement remains.
    slot.attachment = found ? *found : SkeletonAttachment{};
    slot.sprite = slot.attachment.Sprite();
    if (SceneObject* object = slot.object.get()) {
        object->transform.localPosition.x = slot.attachment.position.x;
        object->transform.localPosition.y = slot.attachment.position.y;
        object->transform.localRotation = slot.attachment.rotation;
    }
    if (slot.renderer) slot.renderer->sprite = slot.sprite;
}
