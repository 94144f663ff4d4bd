/* SPDX-License-Identifier: MIT */
#pragma once
/* The plain C interface of the run-time modules (audio, pictures): opaque
 * handles, C types and status codes, so that no C++ object, allocation or
 * exception crosses between a program and a module, whichever C++ runtime
 * each links. Texts are UTF-16 code units with a length, as the story's. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every module's TsuzuriModuleInterface() gives this; a program loads only a
 * module of its own version. Raise it on any change below. */
#define TSUZURI_MODULE_INTERFACE 1

typedef int (*TsuzuriModuleInterfaceFn)(void);

/* Status codes. TSUZURI_FATAL: the program ends with the box whose text the
 * module's last error gives; TSUZURI_FAILED: it could not be done, and why. */
enum { TSUZURI_OK = 0, TSUZURI_FAILED = 1, TSUZURI_FATAL = 2 };

/* The audio module. */
typedef struct TsuzuriAudio TsuzuriAudio;
enum { TSUZURI_MUSIC = 0, TSUZURI_SOUND = 1 }; /* the two devices */
/* Nonzero once the player quits; asked from the opening thread. */
typedef int (*TsuzuriGiveUpFn)(void* context);

typedef TsuzuriAudio* (*TsuzuriAudioOpenFn)(const char* soundfont, TsuzuriGiveUpFn give_up,
                                            void* context);
typedef void (*TsuzuriAudioCloseFn)(TsuzuriAudio* audio);
typedef int (*TsuzuriAudioTextFn)(TsuzuriAudio* audio, int device, const uint16_t* text,
                                  size_t length); /* SetFileName, SendCommand */
typedef int (*TsuzuriAudioNumberFn)(TsuzuriAudio* audio, int device,
                                    int32_t value); /* SetFrom, SetTo, SetNotify */
typedef int (*TsuzuriAudioLengthFn)(TsuzuriAudio* audio, int device, int32_t* length);
/* The text of the handle's last failure; valid until its next call. */
typedef const uint16_t* (*TsuzuriAudioErrorFn)(TsuzuriAudio* audio, size_t* length);
/* Why MIDI music is silent, UTF-8, "" when it is not; valid until the next call. */
typedef const char* (*TsuzuriAudioSoundFontProblemFn)(TsuzuriAudio* audio);
/* The reader's volumes, 0 (mute) to 1: MIDI music's and WAV sound's, each its own. */
typedef void (*TsuzuriAudioSetVolumesFn)(TsuzuriAudio* audio, float music, float sound);
typedef const char* (*TsuzuriAudioAboutFn)(const char* soundfont);

/* The picture module: a picture's size, or TSUZURI_FAILED and the reason. */
typedef int (*TsuzuriPictureCheckFn)(const uint16_t* path, size_t length, int32_t* width,
                                     int32_t* height);
/* The calling thread's last failure; valid until its next check. */
typedef const uint16_t* (*TsuzuriPictureErrorFn)(size_t* length);
typedef const char* (*TsuzuriPictureAboutFn)(void);

#ifdef __cplusplus
}
#endif
