// The program's name wherever its texts carry it: box captions, the tray tip, the
// launcher list, the shortcut, the resource script. A macro, so that it also joins
// the string literals around it.
#pragma once

#define PROGRAM_NAME "Frimbola"
