#pragma once
// The platformer's models, loaded by oDemo6 and read by its player and level drawer.
extern int modPlayer;
extern int modShadow;
extern int modLevel;
