#pragma once

// Construction steps: one step of a plan computes the value of its output
// object from its inputs and the values of the constraints joining them.

#include "base/SCList.h"
#include "geometry/goblist.h"

class construction {
public:
    construction() = default;
    construction(construction const&) = delete;
    construction& operator=(construction const&) = delete;

    virtual bool seek_early_resolution() { return false; }
    virtual bool inputs_exist() { return true; }
    virtual void make_outputs_non_existant();
    virtual void do_construction() {}
    virtual void contributes_arbitrary_origin_direction(bool& origin, bool& direction);
    virtual void do_post_construction() {}
    virtual bool is_constructible() { return true; }
    virtual void set_output_dof() {}
    virtual int dof() { return 0; }
    virtual void prepare_construction() {}
    virtual SCGObject output() = 0;
    virtual ~construction() = default;

    void perhaps_do_construction();

    bool sign_changed() const { return m_sign_changed; }
    void set_sign_changed(bool on) { m_sign_changed = on; }
    bool output_existed() const { return m_output_existed; }
    bool output_exists() const { return m_output_exists; }

protected:
    // For a step that placed its output: the previous run's answer moves back.
    void record_output_exists(bool exists) {
        m_output_existed = m_output_exists;
        m_output_exists = exists;
    }

private:
    bool m_sign_changed = false;
    bool m_output_existed = true;
    bool m_output_exists = true;
};

// An object with nothing left to satisfy keeps its position.
class null_construction : public construction {
public:
    explicit null_construction(gobject* output) : m_output(output) {}
    void set_output_dof() override;
    int dof() override { return 2; }
    void prepare_construction() override;
    SCGObject output() override { return m_output; }

private:
    SCGObject m_output;
};

// Eliminated before ordinary vertices; its empty step lands at the end of the plan.
class early_resolution_null_construction : public null_construction {
public:
    using null_construction::null_construction;
    bool seek_early_resolution() override { return true; }
};

// A plan: the list owns its steps.
class construction_list : protected SCList {
public:
    construction_list() = default;
    ~construction_list() override;

    int count() const { return Count(); }
    construction* head();
    construction* next();
    void add_to_head(construction* step);
    void clear();
    void prepare_constructions();
    void do_constructions();
    void set_output_dof();
    bool have_sign_change();
    bool have_newly_existing_output();
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction);

private:
    template <class F>
    void for_each(F f) const;

    // Last step yielded; null before the first.
    slink* m_cursor = nullptr;
};
