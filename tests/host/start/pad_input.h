// Injected pad input: keys set straight into SDL's keyboard state, and a
// virtual SDL game controller whose buttons and axes the test moves.
#pragma once

#include <SDL.h>

#include <cstdlib>

namespace kstest {

inline void SetKey(SDL_Scancode key, bool down) {
  const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[key] = down ? 1 : 0;
}

class VirtualController {
 public:
  VirtualController() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) std::abort();
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = SDL_JoystickOpen(index_);
    // A controller of our own, to read back what the game controller layer
    // makes of a raw joystick value.
    controller_ = SDL_GameControllerOpen(index_);
    if (!joystick_ || !controller_) std::abort();
  }
  ~VirtualController() {
    if (joystick_) Detach();
  }
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  // The virtual joystick maps button i and axis i straight to controller
  // button i and axis i.
  void SetButton(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    SDL_GameControllerUpdate();
  }
  // Sets the axis so that the game controller reads exactly `value`
  // (triggers are rescaled from the joystick's full range); false when no
  // raw value gives it.
  bool SetAxis(SDL_GameControllerAxis a, int value) {
    const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    int raw = trigger ? 2 * value - 32768 - 4 : value;
    for (int tries = 0; tries < (trigger ? 9 : 1); tries++, raw++) {
      if (raw < -32768 || raw > 32767) continue;
      SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(raw));
      SDL_GameControllerUpdate();
      if (SDL_GameControllerGetAxis(controller_, a) == value) return true;
    }
    return false;
  }
  void Detach() {
    SDL_GameControllerClose(controller_);
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
    controller_ = nullptr;
    joystick_ = nullptr;
    SDL_GameControllerUpdate();
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace kstest
