#pragma once

// The elements of the construction model. Every per-element service of the
// program (insertion into the engine, the writers, the layout fitting, the
// location rules, the redundancy check) is one virtual operation of
// CFConstruction; the base gives the neutral answer.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/CEString.h"
#include "base/SCList.h"
#include "base/Utility.h"
#include "geometry/coregeom.h"
#include "model/CFStyle.h"
#include "model/SvgFragment.h"

enum class AuditKind : std::int32_t;
class CFModel;
class CFModelParameters;
class CFModelParametersSettable;
class CFLocationConstraintList;
class CEStringIntMap;
class EngineDXFGenerator;
class EngineSVGGenerator;
class EngineXMLGenerator;
struct FigureScale;
class GeometryEngineNameBasedInterface;
class LocationEngine;

// Geometry type of a constraint, as a constraint answers GeneratesType for its name.
inline constexpr geometry_type kConstraintGeometryType = 42;

// Geometry type codes of the curves, as the constraint checks and the derived
// elements name them beyond the basic objects.
inline constexpr geometry_type kFunctionGeometryType = 19;
inline constexpr geometry_type kPolarFunctionGeometryType = 20;
inline constexpr geometry_type kLocusGeometryType = 23;
inline constexpr geometry_type kEnvelopeGeometryType = 24;
inline constexpr geometry_type kCircleEnvelopeGeometryType = 25;
inline constexpr geometry_type kParametricCurveGeometryType = 26;

class CFConstruction;

// An index of elements by name field, told of each change of an element's name.
class CFNameIndex {
public:
    virtual void OnNameChanged(CFConstruction* element, const CEString& before) = 0;

protected:
    ~CFNameIndex() = default;
};

class CFConstruction {
public:
    // Every caller passes no style: the element starts with the default style.
    explicit CFConstruction(const CEString& name, const CFStyle* style = nullptr);
    CFConstruction(const CFConstruction&) = delete;
    CFConstruction& operator=(const CFConstruction&) = delete;

    // The virtual operations, in slot order.
    virtual std::int32_t Phase();                                                        // 1
    virtual geometry_type GeneratesType(const CEString& name);                           // 2
    virtual void debugPrint(GeometryEngineNameBasedInterface& nbi);                      // 3
    virtual bool Visible(const CEString& name);                                          // 4
    virtual std::vector<CEString> ReferencedObjects();                                   // 5
    virtual void ApplyOver(const CEString& name, const CFStyle& style);                  // 6
    virtual void ApplyDefaults(const CFStyleMap& defaults, CFModel& model);              // 7
    virtual ~CFConstruction();                                                           // 8, 9
    virtual bool GeneratesSegment(const CEString& name, CEString& end1, CEString& end2); // 10
    virtual bool GeneratesVector(const CEString& name, CEString& from, CEString& to);    // 11
    virtual bool GeneratesCircle(const CEString& name, CEString& a, CEString& b);        // 12
    virtual bool GeneratesCentralConic(const CEString& name, CEString& a, CEString& b, CEString& c,
                                       conic_type& type);                                                 // 13
    virtual bool GeneratesParabola(const CEString& name, CEString& a, CEString& b);                       // 14
    virtual bool isConstraint();                                                                          // 15
    virtual void SetCoordinatesFixed(bool fixed);                                                         // 16
    virtual void SetFixedLocation(double x, double y);                                                    // 17
    virtual bool RestoreSketch(GeometryEngineNameBasedInterface& nbi);                                    // 18
    virtual bool IsSketched();                                                                            // 19
    virtual bool haveLocation(const CEString& name, s_point& point);                                      // 20
    virtual bool preemptiveOverconstrainCheck(GeometryEngineNameBasedInterface& nbi);                     // 21
    virtual bool AddToModel(GeometryEngineNameBasedInterface& nbi);                                       // 22
    virtual bool AddToModelPhase(GeometryEngineNameBasedInterface& nbi, std::int32_t phase);              // 23
    virtual void AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi);                              // 24
    virtual CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);      // 25
    virtual CEString SegmentXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);    // 26
    virtual CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);       // 27
    virtual CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);     // 28
    virtual CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator); // 29
    virtual CEString TransformXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);  // 30
    virtual CEString TransformApplicationXML(const CEString& name, bool flag);                            // 31
    virtual CEString TransformationXMLStart();                                                            // 32
    virtual CEString TransformationXMLEnd();                                                              // 33
    virtual CEString QueryXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator,
                              CFModel& model); // 34
    virtual SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                            CFModel& model);                                                             // 35
    virtual CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator);          // 36
    virtual void AddToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator); // 37
    virtual void UpdateModel(GeometryEngineNameBasedInterface& nbi);                                     // 38
    virtual std::int32_t CountParameters();                                                              // 39
    virtual void UpdateFromParameters(CFModelParameters& parameters);                                    // 40
    virtual void GetParameterValues(CFModelParametersSettable& parameters);                              // 41
    virtual std::int32_t CountUnconstructible(GeometryEngineNameBasedInterface& nbi);                    // 42
    virtual bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2,
                            double& y2); // 43
    virtual bool haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double left, double bottom, double right,
                                 double top, double& x1, double& y1, double& x2, double& y2); // 44
    virtual void setBoundsToViewport(double left, double right);                              // 45
    virtual double Score(GeometryEngineNameBasedInterface& nbi);                              // 46
    virtual bool DefinesParallel(CEString& a, CEString& b);                                   // 47
    virtual void SetParallelClass(std::int32_t parallelClass);                                // 48
    virtual void SetAllowConcavityFlags(CFLocationConstraintList& list);                      // 49
    virtual bool isTransform();                                                               // 50
    virtual bool IsEliminated(GeometryEngineNameBasedInterface& nbi);                         // 51
    virtual CEString Name();                                                                  // 52
    virtual bool DefinesObject(const CEString& name);                                         // 53
    virtual void SetName(const CEString& name);                                               // 54
    virtual void SetConstraintName(const CEString& name);                                     // 55
    virtual void UpdateVariable(GeometryEngineNameBasedInterface& nbi);                       // 56
    virtual void OnUpdateVariable(const CEString& name, double value, double lower, double upper,
                                  bool locked); // 57
    virtual CEString EquivalentEquation();      // 58
    virtual void AddToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                     CEStringIntMap& indices); // 59
    virtual void AddRulesToLocationEngine(CFModel& model, GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                          CEStringIntMap& indices); // 60
    virtual void UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                          CEStringIntMap& indices); // 61
    virtual void UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                      CEStringIntMap& indices); // 62
    // The row of the figure's audit (model/FigureAudit.h) that says what the element's line
    // asks of the solved figure. The base names none, which the audit's tests refuse.
    virtual AuditKind FigureRelation() const;
    // Whether the solved figure meets that relation, tolerance the figure's (a length, in the
    // figure's unit); a relation the audit does not measure counts as met here.
    bool HoldsOnFigure(GeometryEngineNameBasedInterface& nbi, double tolerance);
    // The same against the figure's scale as the caller measured it from the engine's state.
    bool HoldsOnFigure(GeometryEngineNameBasedInterface& nbi, double tolerance, FigureScale const& scale);

    // Fields read and set by the model and the writers.
    bool IsDisabled() const { return m_disabled; }
    void SetDisabled() { m_disabled = true; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    std::int32_t GetLine() const { return m_line; }
    const CEString& GetCommand() const { return m_command ? *m_command : EmptyCommand(); }
    // A new element (line -1) takes its command's line and text. The elements of one line
    // share its text, so that a long line costs its length once, not once per element.
    void Stamp(std::int32_t line, std::shared_ptr<const CEString> command) {
        m_line = line;
        m_command = std::move(command);
    }
    void Stamp(std::int32_t line, const CEString& command) { Stamp(line, std::make_shared<const CEString>(command)); }
    CFStyle& Style() { return m_style; }
    const CFStyle& Style() const { return m_style; }
    // The name field as it stands, without a virtual call.
    const CEString& NameField() const { return m_name; }
    // The "name" option of the element's command, empty when it had none.
    void SetProgramName(const CEString& name) { m_program_name = name; }
    const CEString& ProgramName() const { return m_program_name; }
    // What a diagnostic calls the element: a name the program wrote, never one the
    // engine made up; empty when the program wrote none (the command text stands in).
    CEString Label() {
        if (m_engine_named) return m_program_name;
        return Name();
    }
    // Whether DefinesObject or GeneratesType may answer for a name other than the
    // name field; the model's lookup index asks such elements for every name.
    bool AnswersForOtherNames() const { return m_answers_for_other_names; }

    // The index the element is listed in, at its position there; told of every change of the
    // name field from now on.
    void ListIn(CFNameIndex* index, std::size_t position) {
        m_name_index = index;
        m_index_position = position;
    }
    std::size_t IndexPosition() const { return m_index_position; }

protected:
    // Every write of the name field goes through here.
    void SetNameField(const CEString& name);
    // The style laid under by ApplyDefaults for the given category.
    void ApplyCategoryDefault(const CFStyleMap& defaults, CFStyleCategory category);

    bool m_answers_for_other_names = false;
    // Set when the name field holds the engine's name for the element's constraint.
    bool m_engine_named = false;

private:
    bool m_disabled = false;
    std::int32_t m_line = -1;
    std::shared_ptr<const CEString> m_command;
    CFStyle m_style;
    CEString m_name;
    CEString m_program_name;

    CFNameIndex* m_name_index = nullptr;
    std::size_t m_index_position = 0;

    static const CEString& EmptyCommand();
};

// A constraint between existing objects; the name field holds the constraint name.
class CFConstraint : public CFConstruction {
public:
    CFConstraint();
    std::int32_t Phase() override;
    bool isConstraint() override;
    geometry_type GeneratesType(const CEString& name) override;
    bool IsEliminated(GeometryEngineNameBasedInterface& nbi) override;
    void SetConstraintName(const CEString& name) override;
    void ApplyDefaults(const CFStyleMap& defaults, CFModel& model) override;
};

// A construction that also puts a constraint into the engine; the name field keeps
// the constructed object's name.
class CFConstructionAndConstraint : public CFConstruction {
public:
    explicit CFConstructionAndConstraint(const CEString& name, const CFStyle* style = nullptr);
    bool isConstraint() override;
    void SetConstraintName(const CEString& name) override;
    void ApplyDefaults(const CFStyleMap& defaults, CFModel& model) override;

    CFStyle m_constraint_style;
    CEString m_constraint_name;
};

// The base of the mechanical constructions.
class CFMechanicalConstruction : public CFConstruction {
public:
    explicit CFMechanicalConstruction(const CEString& name, const CFStyle* style = nullptr);
    void ApplyDefaults(const CFStyleMap& defaults, CFModel& model) override;
};

// The elements in command order; owns them. head()/next() is one walk; Walk
// objects (and range-for) keep positions of their own, so a walk nested inside
// another neither ends nor moves the outer one.
class CFConstructionList : public SCList {
public:
    CFConstructionList() = default;
    ~CFConstructionList() override;

    void add(CFConstruction* element);
    void add_to_head(CFConstruction* element);
    CFConstruction* head();
    CFConstruction* next();
    // Removes every element and deletes it.
    void clear();

    class Walk {
    public:
        explicit Walk(const CFConstructionList& list) : m_it(list) {}
        CFConstruction* next() { return static_cast<CFConstruction*>(m_it.Next()); }

    private:
        SCListIterator m_it;
    };

    class iterator {
    public:
        iterator() : m_walk(nullptr), m_item(nullptr) {}
        explicit iterator(const CFConstructionList& list)
            : m_walk(list), m_item(static_cast<CFConstruction*>(m_walk.Next())) {}
        CFConstruction* operator*() const { return m_item; }
        iterator& operator++() {
            m_item = static_cast<CFConstruction*>(m_walk.Next());
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_item != other.m_item; }

    private:
        SCListIterator m_walk;
        CFConstruction* m_item;
    };
    iterator begin() const { return iterator(*this); }
    iterator end() const { return iterator(); }

private:
    SCListIterator m_cursor{static_cast<const SCList*>(nullptr)};
};
