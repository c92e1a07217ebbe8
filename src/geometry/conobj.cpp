#include "geometry/conobj.h"

void construction::make_outputs_non_existant() { record_output_exists(false); }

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

void null_construction::prepare_construction() {
    if (m_output) m_output->set_exists_bits(true);
}

// ---- construction_list ----------------------------------------------------------------

construction_list::~construction_list() { clear(); }

template <class F>
void construction_list::for_each(F f) const {
    if (!m_tail) return;
    slink* link = m_tail;
    do {
        link = link->m_next;
        f(static_cast<construction*>(link->m_item));
    } while (link != m_tail);
}

construction* construction_list::head() {
    m_cursor = nullptr;
    return next();
}

construction* construction_list::next() {
    if (!m_tail || m_cursor == m_tail) return nullptr;
    m_cursor = m_cursor ? m_cursor->m_next : m_tail->m_next;
    return static_cast<construction*>(m_cursor->m_item);
}

void construction_list::add_to_head(construction* step) { SCList::Insert(step); }

void construction_list::clear() {
    m_cursor = nullptr;
    while (m_tail) delete static_cast<construction*>(SCList::Get());
}

void construction_list::prepare_constructions() {
    for_each([](construction* step) {
        step->set_sign_changed(false);
        step->prepare_construction();
    });
}

void construction_list::do_constructions() {
    for_each([](construction* step) { step->perhaps_do_construction(); });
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
