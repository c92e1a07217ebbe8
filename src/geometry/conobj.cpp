#include "geometry/conobj.h"

#include "algebra/AlgebraWork.h"
#include "geometry/vertex.h"
#include "numeric/LayoutWork.h"

void construction::make_outputs_non_existant() { record_output_exists(false); }

std::vector<basic_geomobj> construction::other_solutions() { return {}; }

void construction::contributes_arbitrary_origin_direction(bool&, bool&) {}

void construction::perhaps_do_construction() {
    if (!inputs_exist()) {
        make_outputs_non_existant();
        return;
    }
    do_construction();
    do_post_construction();
}

void null_construction::set_output_dof() {
    if (m_output) m_output->set_dof_weight(2);
}

unsigned null_construction::kept_numbers() {
    if (!m_output) return 0;
    if (m_output->type() == kTypeLine) return kKeepsTurn | kKeepsOffset;
    return m_output->type() == kTypeCircle ? kKeepsCentre | kKeepsRadius : 0;
}

void null_construction::prepare_construction() {
    if (m_output) m_output->set_exists_bits(true);
}

// ---- construction_list ----------------------------------------------------------------

construction_list::~construction_list() { clear(); }

namespace {

// Steps ahead of the one in hand whose memory is asked for early: the steps of
// a long plan lie far apart, and each is only used briefly.
constexpr std::size_t kReadAhead = 8;

} // namespace

// In plan order. A step added during the walk goes to the head and is not visited.
template <class F>
void construction_list::for_each(F f) const {
    for (std::size_t i = m_steps.size(); i-- > 0;) {
        if (i >= kReadAhead) __builtin_prefetch(m_steps[i - kReadAhead]);
        f(m_steps[i]);
    }
}

std::vector<construction*> construction_list::steps_in_order() const {
    return std::vector<construction*>(m_steps.rbegin(), m_steps.rend());
}

construction* construction_list::head() {
    m_cursor = 0;
    return next();
}

construction* construction_list::next() {
    if (m_cursor >= m_steps.size()) return nullptr;
    return m_steps[m_steps.size() - 1 - m_cursor++];
}

void construction_list::add_to_head(construction* step) {
    if (step) m_steps.push_back(step);
}

void construction_list::clear() {
    m_cursor = 0;
    while (!m_steps.empty()) {
        construction* step = m_steps.back();
        m_steps.pop_back();
        delete step;
    }
}

void construction_list::prepare_constructions() {
    for_each([](construction* step) {
        step->set_sign_changed(false);
        step->prepare_construction();
    });
}

void construction_list::do_constructions() {
    // A solve of the whole figure is the step of the layout's searches that grows with it: each
    // rebuild and each placement solves every construction again.
    // The symbolic figure a run builds beside the numbers is counted in the algebra's own work,
    // which outgrows the steps where its expressions grow.
    uint64_t steps = 0;
    const uint64_t algebra_before = AlgebraWorkDone();
    const uint64_t evaluation_before = EvaluationWorkDone();
    for_each([&steps](construction* step) {
        step->perhaps_do_construction();
        ++steps;
    });
    CountLayoutWork(kLayoutStepsPerRebuiltElement * steps +
                    kLayoutStepsPerAlgebraStep * (AlgebraWorkDone() - algebra_before) +
                    kLayoutStepsPerEvaluatedNode * (EvaluationWorkDone() - evaluation_before));
}

void construction_list::set_output_dof() {
    for_each([](construction* step) { step->set_output_dof(); });
}

bool construction_list::have_sign_change() {
    bool any = false;
    for_each([&](construction* step) { any |= step->sign_changed(); });
    return any;
}

bool construction_list::have_newly_existing_output() {
    bool any = false;
    for_each([&](construction* step) { any |= step->output_exists() && !step->output_existed(); });
    return any;
}

void construction_list::contributes_arbitrary_origin_direction(bool& origin, bool& direction) {
    for_each([&](construction* step) { step->contributes_arbitrary_origin_direction(origin, direction); });
}
