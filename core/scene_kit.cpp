/*
 * Builds the objects scenes are made of and schedules spoken lines. Interface helpers go through
 * Element, which creates the rectangle and optional image, and then add text, a click handler or
 * fill settings; world pictures get a SpriteRenderer instead. Speech runs through Say, which
 * reserves a time window in the sound manager's dialogueBooked list, then plays the line at once
 * or leaves it to a SayWhenQuiet routine. That list is shared by all callers, so lines from
 * different components queue behind each other.
 */
#include "core/scene_kit.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/spoken_line.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/voice_lines.h"

namespace SceneKit {
ReferenceManager& MainCamera() {
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform.localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    auto& refs = cam.AddComponent<ReferenceManager>();
    // ReferenceManager::Start makes the GameManager from this template only if the scene finds no
    // object of that name. The template must be installed before this call, because a holder given
    // an empty one creates nothing.
    refs.gameManager = gameManagerTemplate;
    return refs;
}

SceneObject& TransitionStar(ReferenceManager& refs, float clipLength) {
    SceneObject& canvas = UICanvas("SceneChangeCanvas", 100);
    SceneObject& star = Element(canvas, "SceneChangeStar", "ui/star", true, {}, {160, 160});
    // The star can cover the whole screen, so as a touch target it would block the buttons beneath
    // it.
    if (Image* image = star.GetComponent<Image>()) image->raycastTarget = false;
    // The star swells over the screen before a change and shrinks away after one.
    AnimationClip start("StartScene", clipLength);
    start.AddScaleKey("", 0, {16, 16, 1}).AddScaleKey("", clipLength, {0, 0, 1});
    AnimationClip change("ChangeScene", clipLength);
    change.AddScaleKey("", 0, {0, 0, 1}).AddScaleKey("", clipLength, {16, 16, 1});
    // Keeps the star invisible until a clip plays. ReferenceManager::Start plays "StartScene" on
    // arrival, and the scene-change routine plays "ChangeScene" and waits for its length before
    // loading.
    star.transform.localScale = {0, 0, 1};
    Clips::Add(star, std::move(start));
    Clips::Add(star, std::move(change));
    refs.SceneChangeStar = star;
    return star;
}

SpritePtr Art(const std::string& name) { return name.empty() ? nullptr : Sprite::Load(name); }

SpriteRenderer& AddWorldSprite(SceneObject& obj, const std::string& art, int sortingOrder, Color tint) {
    auto& renderer = obj.AddComponent<SpriteRenderer>();
    renderer.sprite = Art(art);
    renderer.sortingOrder = sortingOrder;
    renderer.color = tint;
    return renderer;
}

SceneObject& WorldPicture(SceneObject* parent, const std::string& name, const std::string& art, Vector3 at, float scale, bool active) {
    SceneObject& o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
    o.transform.localPosition = at;
    o.transform.localScale = {scale, scale, 1};
    // Without art no renderer is added, which leaves a plain object to group others under.
    if (!art.empty()) AddWorldSprite(o, art);
    if (!active) o.SetActive(false);
    return o;
}

SceneObject& UICanvas(const std::string& name, int sortingOrder, bool active) {
    SceneObject& o = SceneObject::Create(name);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    if (!active) o.SetActive(false);
    return o;
}

SceneObject& Element(SceneObject& parent, const std::string& name, const std::string& art, bool active, Vector2 at, Vector2 size) {
    // Only the width decides whether a size was given. With a width of 0 the element starts at 100
    // by 100, and art then resizes it to the picture's own size; without art it stays 100 by 100.
    SceneObject& o = CreateUIObject(name, parent, size.x > 0 ? size : Vector2{100, 100}, at);
    if (!art.empty()) {
        auto& image = o.AddComponent<Image>();
        image.sprite = Art(art);
        if (size.x <= 0) image.SetNativeSize();
    }
    if (!active) o.SetActive(false);
    return o;
}

SceneObject& Picture(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, Vector2 size) {
    SceneObject& o = Element(parent, name, art, true, at, size);
    if (auto* image = o.GetComponent<Image>()) {
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
    return o;
}

SceneObject& Label(SceneObject& parent, const std::string& name, const std::string& text, bool active, Vector2 at, int fontSize,
                   Vector2 size) {
    // The empty art name keeps Element from adding an Image, so the text is the only graphic on
    // this object.
    SceneObject& o = Element(parent, name, {}, active, at, size);
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.outline = true;
    t.color = Color{0.17f, 0.18f, 0.26f, 1};
    t.outlineColor = Color::White();
    return o;
}

SceneObject& ButtonElement(SceneObject& parent, const std::string& name, const std::string& art, std::function<void()> onClick, Vector2 at,
                           Vector2 size) {
    SceneObject& o = Element(parent, name, art, true, at, size);
    Widgets::SetOnClick(&o, std::move(onClick));
    return o;
}

SceneObject& Anchor(SceneObject& element, Vector2 anchor) {
    auto& rect = RectTransform::Of(element);
    // Both anchors share one point, so the element keeps its size when the parent's changes, and
    // its position counts from that point. At kTop, a y of -330 lies 330 pixels below the parent's
    // top edge.
    rect.anchorMin = rect.anchorMax = anchor;
    return element;
}

SceneObject& LightText(SceneObject& label) {
    if (auto* t = label.GetComponent<Text>()) {
        t->color = Color::White();
        t->outlineColor = Color{0.16f, 0.2f, 0.45f, 1};
    }
    return label;
}

SceneObject& Caption(SceneObject& parent, const std::string& name, const std::string& text, const std::string& voiceLine, Vector2 at) {
    SceneObject& plate = Anchor(Element(parent, name, "ui/panel", true, at, {1300, 200}), kTop);
    if (auto* image = plate.GetComponent<Image>()) image->type = ImageType::Sliced;
    SceneObject& label = LightText(Label(plate, "Text", text, true, {}, 52, {1200, 180}));
    // An instruction shows over the play and must not swallow the touches meant for it.
    for (SceneObject* part : {&plate, &label})
        if (auto* g = part->GetComponent<Graphic>()) g->raycastTarget = false;
    if (!voiceLine.empty()) plate.AddComponent<SpokenLine>().line = Voice(voiceLine);
    // Hidden last, once the plate, text and voice line are all in place, so showing it needs
    // nothing more than activating the plate.
    plate.SetActive(false);
    return plate;
}

SceneObject& Bar(SceneObject& parent, const std::string& backName, const std::string& fillName, const std::string& backArt,
                 const std::string& fillArt, Vector2 at) {
    SceneObject& back = Element(parent, backName, backArt, true, at);
    SceneObject& fill = Element(back, fillName, fillArt);
    // Makes the fill cover the back exactly, whatever its own art measures, so a fill of 0.5 ends
    // at the middle of the bar.
    if (auto* rt = fill.GetComponent<RectTransform>()) rt->Stretch();
    if (auto* image = fill.GetComponent<Image>()) {
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Horizontal;
        image->fillOrigin = FillOrigin::Left;
        image->raycastTarget = false;
    }
    return fill;
}

AnimationClip Pulse(const std::string& name, float length, float peak, bool loop, const std::string& path, float peakAt) {
    AnimationClip clip(name, length, loop);
    // A negative peakAt means half-way: a length of 0.6 peaks at 0.3. The first and last keys are
    // both 1, so a looping pulse repeats without a jump.
    clip.AddScaleKey(path, 0, {1, 1, 1})
        .AddScaleKey(path, peakAt < 0 ? length / 2 : peakAt, {peak, peak, 1})
        .AddScaleKey(path, length, {1, 1, 1});
    return clip;
}

AudioClipPtr Voice(const std::string& id) { return VoiceLines::Load(id); }

namespace {
// The longest a line waits for the ones booked around it.
constexpr float kLongestWait = 4;

// The parameters are taken by value because the routine goes on after Say has returned. The source
// is a Ref, tested again after each wait in case it has gone meanwhile.
Routine SayWhenQuiet(Ref<AudioSource> voice, float wait, AudioClipPtr line) {
    co_await WaitSeconds{wait};
    // A line the game says at its own moment (SoundManager::PlayDialogue) is let finish first;
    // looked at each frame here rather than by a predicate, which would take room on the heap.
    const float until = Time::time() + kLongestWait;
    while (voice && voice->isPlaying() && Time::time() < until) co_await NextFrame{};
    // Reached when the source falls quiet or the time limit runs out; in the second case the line
    // plays over whatever is still sounding.
    if (voice) voice->PlayOneShot(line);
}
}  // namespace

void Say(Component& on, const AudioClipPtr& line, float wait) {
    SoundManager* sm = SoundManager::instance;
    if (!sm || !sm->DialogueAudio || !line) return;
    const float now = Time::time(), length = line->Length();
    // The first moment from `wait` on that no line booked before overlaps.
    auto& booked = sm->dialogueBooked;
    // Drops the windows that have already ended, which also keeps the list from growing through a
    // long scene.
    std::erase_if(booked, [now](const std::pair<float, float>& b) { return b.second <= now; });
    float start = now + wait;
    // Each clash moves the start to the end of that window, and the pass repeats because the new
    // start may hit a window already checked. At time 10, a 1.5 second line against windows 12-14
    // and 9-11 moves to 11, then to 14. The start only ever grows, so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [from, to] : booked)
            if (start < to && start + length > from) start = to, moved = true;
    }
    // Caps the delay at kLongestWait past the requested moment, even if the line then overlaps a
    // booked one. SayWhenQuiet may wait up to as long again for the source to fall quiet.
    start = std::min(start, now + wait + kLongestWait);
    // Booked before the line sounds, so another Say in the same frame already queues behind it.
    booked.emplace_back(start, start + length);
    // Immediate play needs both checks: the bookings know only lines said through Say, while
    // isPlaying also catches those started elsewhere on this source.
    if (start <= now && !sm->DialogueAudio->isPlaying()) sm->DialogueAudio->PlayOneShot(line);
    else on.StartRoutine(SayWhenQuiet(sm->DialogueAudio, start - now, line));
}

void SayOneOf(Component& on, const std::vector<AudioClipPtr>& lines, const char* listName, float wait) {
    // Without a sound manager nothing is picked, so an empty list gives no warning either.
    if (SoundManager::instance) Say(on, SoundManager::PickRandom(lines, listName), wait);
}
}  // namespace SceneKit
