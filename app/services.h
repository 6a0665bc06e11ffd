#pragma once
// Connects the services to the rest of the game: the scene flow's advert hooks, the gate's mute
// switch, and the comeback timer on the progress object with the menu's rewards.
void ConnectServices();
