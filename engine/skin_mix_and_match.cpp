/*
 * Dresses the skeleton on the same object by laying template attachments with new pictures over a
 * copy of the skin it shows. SetPictures only stores the pictures, so Apply must follow for them
 * to appear, and Apply needs a skeleton that has been set up.
 */
#include "engine/skin_mix_and_match.h"

#include <memory>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/skeleton.h"

void SkinMixAndMatch::SetPictures(SpritePtr torsoPicture, SpritePtr leftArmPicture, SpritePtr rightArmPicture) {
    torso = std::move(torsoPicture);
    leftArm = std::move(leftArmPicture);
    rightArm = std::move(rightArmPicture);
}

bool SkinMixAndMatch::Apply() {
    auto* skeleton = GetComponent<Skeleton>();
    const SkeletonData* data = skeleton ? skeleton->Data() : nullptr;
    if (!data) {
        Log::Error("SkinMixAndMatch: \"{}\" has no skeleton to dress", sceneObject().name());
        return false;
    }
    const Skin* pattern = data->FindSkin(templateSkin);
    if (!pattern) {
        Log::Error("SkinMixAndMatch: \"{}\" has no template skin \"{}\"", sceneObject().name(), templateSkin);
        return false;
    }
    // Works on a copy because the current skin may belong to shared skeleton data. With no current
    // skin it starts empty. Applying again starts from the last mix, and the same targets replace
    // their entries instead of piling up.
    auto mixed = std::make_shared<Skin>(skeleton->CurrentSkin() ? *skeleton->CurrentSkin() : Skin{});
    struct Part {
        const char* what;
        const SpritePtr& picture;
        const std::vector<Target>& targets;
    };
    for (const Part& part :
         {Part{"torso", torso, torsoTargets}, Part{"left arm", leftArm, leftArmTargets}, Part{"right arm", rightArm, rightArmTargets}}) {
        if (!part.picture && !part.targets.empty())
            Log::Error("SkinMixAndMatch: no {} picture for \"{}\"; the template's is kept", part.what, sceneObject().name());
        for (const Target& t : part.targets) {
            const SkeletonAttachment* shape = pattern->Find(t.slot, t.key);
            if (!shape) {
                Log::Error("SkinMixAndMatch: the template skin \"{}\" has nothing under \"{}\" in slot \"{}\"", templateSkin, t.key,
                           t.slot);
                continue;
            }
            // Region, position and rotation come from the template, so a new picture must have its
            // pieces in the same pixel places.
            SkeletonAttachment copy = *shape;
            if (part.picture) copy.picture = part.picture;
            mixed->Set(t.slot, t.key, std::move(copy));
        }
    }
    skeleton->SetSkin(std::move(mixed));
    return true;
}
