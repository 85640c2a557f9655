#pragma once
// The music and sound-effect switches: each stores the switch and its volume and sets the player's volume.
// Shell scenes and the app object both switch through here.

// The volumes a switch turned on stores.
inline constexpr float kMusicOnVolume = 0.1f;
inline constexpr float kEffectsOnVolume = 1.0f;

// Switches music on or off.
void setMusicSwitch(bool on);
// Switches sound effects on or off.
void setSoundSwitch(bool on);
