// Field code of the start-up types of sound, camera and the gameplay screen, kept out of the
// registration file (which sees only the registration header).
#include "engine/assets/TypeRegistry.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/audio/SoundSourcePooler.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/Joystick.h"

QV_TYPE_FIELDS(CameraManager)
QV_TYPE_FIELDS(SoundManager)
QV_TYPE_FIELDS(SoundSourcePooler)
QV_TYPE_FIELDS(MusicSystem)
QV_TYPE_FIELDS(GameplayScreen)
QV_TYPE_FIELDS(Joystick)
