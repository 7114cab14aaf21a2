#pragma once

#include <functional>
#include <string>

namespace veltmark::fsm {

// Leaves initialState for resultState when event is posted, running the
// action (if any) while the initial state is still current.
class FSMTransition {
 public:
  using ActionMethod = std::function<void()>;

  FSMTransition(std::string event, std::string initialState, std::string resultState,
                ActionMethod actionMethod = nullptr)
      : m_event(std::move(event)),
        m_initialState(std::move(initialState)),
        m_resultState(std::move(resultState)),
        m_actionMethod(std::move(actionMethod)) {}

  const std::string& get_event() const { return m_event; }
  const std::string& get_initialState() const { return m_initialState; }
  const std::string& get_resultState() const { return m_resultState; }
  const ActionMethod& get_actionMethod() const { return m_actionMethod; }

  void callAction() const {
    if (m_actionMethod) m_actionMethod();
  }

 private:
  std::string m_event;
  std::string m_initialState;
  std::string m_resultState;
  ActionMethod m_actionMethod;
};

}  // namespace veltmark::fsm
