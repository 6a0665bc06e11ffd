/*
 * Passes a touch on this object to Widgets as a click.
 */
#include "screens/map/map_button.h"

#include "core/widgets.h"

void MapButton::OnTouchDown() { Widgets::Click(&sceneObject()); }
