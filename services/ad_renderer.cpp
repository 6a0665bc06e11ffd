/*
 * Puts a slot's house advert on screen and answers the tap on it. OnEnable chooses the advert,
 * SetAdvert stores it and shows its picture if there is one, and Update fills in a picture that
 * comes later. Click reads the same stored advert, so an empty one leads to the default address.
 */
#include "services/ad_renderer.h"

#include "engine/analytics.h"
#include "engine/application.h"
#include "engine/scene_object.h"
#include "engine/ui/raw_image.h"
#include "qzutils/editor_debug.h"
#include "services/house_ad_manager.h"
#include "services/plugin_interface.h"

using QZUtils::EditorDebug;

// A slot named "menu" is tried first, then "menuFallBack". The second find is checked against this
// app's package name too, so the advert stays empty if both point here.
void QZAdRenderer::OnEnable() {
    QZHouseAdManager* manager = PluginInterface::HouseAdInstance();
    std::string self = PluginInterface::GetPackageName();
    QZHouseAdPtr a = manager->GetAdFromSlot(slotName, advertType);
    if (!a || a->adURL == self) a = manager->GetAdFromSlot(slotName + "FallBack", advertType);
    if (!a) {
        advert.reset();
        return;
    }
    if (a->adURL != self) SetAdvert(a);
    else advert.reset();
}

// A picture that arrives after the renderer opened is put up as soon as it is there.
void QZAdRenderer::Update() {
    if (!advert || !advert->image) return;
    RawImage* surface = GetComponentInChildren<RawImage>();
    if (surface && surface->texture != advert->image) surface->texture = advert->image;
}

void QZAdRenderer::SetAdvert(QZHouseAdPtr ad) {
    EditorDebug::Log("Setting image " + std::string(ad && ad->image ? "(picture)" : "(none)") + " , " + (ad ? ad->slotId : ""));
    advert = std::move(ad);
    if (advert && advert->image) {
        EditorDebug::Log("Setting image " + advert->imageURL);
        if (RawImage* surface = GetComponentInChildren<RawImage>()) surface->texture = advert->image;
    }
}

void QZAdRenderer::Close() { sceneObject().SetActive(false); }

void QZAdRenderer::Click() {
    EditorDebug::Log("Advert clicked");
    if (advert) {
        // Logged before the advert is opened, with the slot id telling which placement was tapped.
        Analytics::Active().LogEvent("houseads", "clicked", advert->slotId);
        advert->AdvertPressed();
        return;
    }
    EditorDebug::Log("open default Ad");
    QZHouseAdInterface::OpenHouseAdUrl(defaultLocationAndroid);
}
