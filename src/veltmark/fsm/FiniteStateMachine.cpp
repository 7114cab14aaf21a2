/*
 * Keeps registered states, transitions grouped by event and the set of current states, all linked
 * by state names. An event picks a transition, runs its action, ends the initial state with its
 * descendants and starts the result state, whose children start with it. Ending takes two passes,
 * marking and then erasing. Actions, step methods and listeners can call back into the machine, so
 * names are copied and shared pointers held before such calls.
 */
#include "veltmark/fsm/FiniteStateMachine.h"

#include <stdexcept>

namespace veltmark::fsm {
namespace {

std::runtime_error unknownState(const std::string& stateName) {
  return std::runtime_error("FiniteStateMachine: state '" + stateName + "' is not registered");
}

}  // namespace

FiniteStateMachine::~FiniteStateMachine() {
  // A state can outlive its machine in its creator's hands; it must not post
  // to a machine that is gone.
  for (auto& [name, state] : m_states) {
    if (state->m_fsm == this) state->m_fsm = nullptr;
  }
}

void FiniteStateMachine::addState(const std::shared_ptr<FSMState>& state) {
  if (!state) return;
  // Read before the lookup below, which inserts the name and so makes the map non-empty.
  const bool first = m_states.empty();
  auto& slot = m_states[state->get_name()];
  // A replaced state loses its link only if it still points here; another machine may have
  // registered it since.
  if (slot && slot != state && slot->m_fsm == this) slot->m_fsm = nullptr;
  slot = state;
  state->m_fsm = this;
  if (first) {
    addCurrentState(state->get_name(), state->get_parentState());
  }
}

void FiniteStateMachine::addTransition(const std::shared_ptr<FSMTransition>& transition) {
  if (!transition) return;
  m_transitions[transition->get_event()].push_back(transition);
}

void FiniteStateMachine::processEvent(const std::string& event) {
  const auto found = m_transitions.find(event);
  if (found == m_transitions.end()) return;
  std::shared_ptr<FSMTransition> transition;
  // Transitions are tried in the order they were added, and the first whose initial state is
  // current wins.
  for (const std::shared_ptr<FSMTransition>& candidate : found->second) {
    if (stateIsCurrent(candidate->get_initialState())) {
      transition = candidate;
      break;
    }
  }
  if (!transition) return;
  // Checked ahead of the action, so that nothing has run or ended when this throws.
  if (m_states.find(transition->get_resultState()) == m_states.end()) {
    throw unknownState(transition->get_resultState());
  }
  const std::string initialState = transition->get_initialState();
  // The result state takes over the parent of the state it replaces, whatever parent it names
  // itself. If A runs under P and leads to B, B is recorded under P and ends with it.
  const std::optional<std::string> parentName = m_currentStates[initialState];
  transition->callAction();
  markCurrentStatesToRemove(initialState);
  removeMarkedCurrentStates();
  addCurrentState(transition->get_resultState(), parentName.value_or(""));
}

void FiniteStateMachine::setCurrentState(const std::string& stateName) {
  const auto found = m_states.find(stateName);
  if (found == m_states.end()) return;
  const std::string parentName = found->second->get_parentState();
  // Adds to the current states; those already current are not ended.
  addCurrentState(stateName, parentName);
}

void FiniteStateMachine::addCurrentState(const std::string& stateName, const std::string& parentName) {
  const auto found = m_states.find(stateName);
  if (found == m_states.end()) throw unknownState(stateName);
  // Listeners may register or replace states while this runs: keep the
  // state and take the children before anyone is told.
  const std::shared_ptr<FSMState> state = found->second;
  std::vector<std::string> children;
  m_currentStates[stateName] = parentName;
  state->start();
  signalStateStarted.dispatch(stateName);
  for (const auto& [name, candidate] : m_states) {
    if (!candidate->get_parentState().empty() && candidate->get_parentState() == stateName) {
      children.push_back(name);
    }
  }
  for (const std::string& child : children) {
    if (m_states.count(child) != 0) addCurrentState(child, stateName);
  }
}

bool FiniteStateMachine::stateIsCurrent(const std::string& stateName) const {
  const auto found = m_currentStates.find(stateName);
  return found != m_currentStates.end() && found->second.has_value();
}

std::shared_ptr<FSMState> FiniteStateMachine::getStateByName(const std::string& stateName) const {
  const auto found = m_states.find(stateName);
  return found == m_states.end() ? nullptr : found->second;
}

void FiniteStateMachine::markCurrentStatesToRemove(const std::string& stateName) {
  const auto found = m_currentStates.find(stateName);
  if (found == m_currentStates.end() || !found->second) return;
  // Resetting before the recursion makes a second visit return at the check above, so parents that
  // form a loop still come to an end. With C under B and B under A, marking A marks all three.
  found->second.reset();
  std::vector<std::string> children;
  for (const auto& [name, parent] : m_currentStates) {
    if (parent && *parent == stateName) children.push_back(name);
  }
  for (const std::string& child : children) markCurrentStatesToRemove(child);
}

void FiniteStateMachine::removeMarkedCurrentStates() {
  std::erase_if(m_currentStates, [](const auto& entry) { return !entry.second.has_value(); });
}

void FiniteStateMachine::process(double dt) {
  // The states are held for the step (a step method may replace its own
  // state); the list's storage is kept between calls, so a steady step
  // allocates nothing, and a nested call works on a list of its own.
  std::vector<std::shared_ptr<FSMState>> snapshot;
  snapshot.swap(m_processSnapshot);
  snapshot.clear();
  for (const auto& entry : m_currentStates) {
    if (std::shared_ptr<FSMState> state = getStateByName(entry.first)) snapshot.push_back(std::move(state));
  }
  // States run in name order, because the map is sorted. One that is ended by an earlier state in
  // the list is still stepped this time.
  for (const std::shared_ptr<FSMState>& state : snapshot) state->process(dt);
  snapshot.clear();
  // A nested call may have left its own storage in the member; the larger of the two is kept.
  if (snapshot.capacity() > m_processSnapshot.capacity()) snapshot.swap(m_processSnapshot);
}

}  // namespace veltmark::fsm
