#pragma once
// Connects a control's signal to a handler of a window that runs through the window's
// error handling: a user error ends only that handler and is shown in an error box.

#include <QObject>
#include <type_traits>

// window: a QObject with Handle(const std::function<void()>&), which runs a handler and
// reports its user errors. work: a member function of the window without arguments, or a
// callable without arguments. The signal's own arguments are not passed on.
template <typename Window, typename Sender, typename Signal, typename Work>
void ConnectHandled(Window* window, Sender* sender, Signal signal, Work work) {
  QObject::connect(sender, signal, window, [window, work] {
    window->Handle([window, work] {
      if constexpr (std::is_member_function_pointer_v<Work>)
        (window->*work)();
      else
        work();
    });
  });
}
