#pragma once
// Set-up of the toolkit's global state (kaz/model/globals.h).

// Builds KAZ_format (44 bytes) and KAZ_wireframe, makes new empty model and path lists, the spare
// vertex buffer, a new texture registry holding "TexDefault" (id 0, 64x64 mid grey) and "NomDefault"
// (id 7, 64x64 of colour 128, 128, 255), the ambient colour [0.4, 0.4, 0.4], sets element 0 of
// KAZ_lights to 0 (making it [0] the first time), KAZ_colTriBytes = 48, creates the folder
// working_directory + "KAZ compiled models" when missing, and fetches the six uniform tables.
// Called once before any other toolkit script. A second call starts the lists and the registry
// afresh; models loaded before stay alive but are no longer listed. Returns 0.
int kaz_init();
