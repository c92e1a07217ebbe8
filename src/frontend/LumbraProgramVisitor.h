#pragma once

// The solved model written back as a program of the Lumbra language: every
// object of the engines is visited and turned into command records, named
// with names the language accepts, sorted by kind and written one per line.

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/CEString.h"
#include "frontend/CommandParser.h"
#include "geometry/goblist.h"

class CFModel;
class SymScalar;
class GeometryEngine;
class GeometryEngineNameBasedInterface;
class MechanicsEngine;
class gsegment;

// Listing names: kept when acceptable for the object's kind and free,
// generated otherwise; segments between the same points share a name. A generated
// name is none that the program uses, so that it never takes the name of an object
// visited later.
class LMBLookupMapAndNameGenerator {
public:
    bool Lookup(const CEString& key, CEString& name) const;
    bool NameIsFree(const CEString& name) const;
    // A name the program uses, which no generated name takes.
    void Reserve(const CEString& name);
    CEString Register(const CEString& key, const CEString& name);
    CEString Register(const gobject& object, const CEString& name);
    CEString assignNewName(const CEString& key);
    CEString assignNewCircleName(const CEString& key);
    CEString assignNewMechanicsName(const CEString& key);
    CEString assignNewSegmentName(const gsegment& segment);
    CEString FindValidateOrReplaceName(const gobject& object);

    // The object's name text, or for an unnamed object digits unique to it.
    static CEString Key(const gobject& object);

    std::set<CEString> usedNames;
    std::set<CEString> reservedNames;
    std::map<CEString, CEString> lookupMap;
    std::int32_t nameCounter = 0;

private:
    CEString assignNumbered(const CEString& key, const wchar_t* prefix);
    bool MayGenerate(const CEString& name) const;
};

// The record operations of the writer.
void normalizePositionals(ParsedCommand& command);
std::string commandSignature(const ParsedCommand& command);
std::int32_t constructionCategory(const CEString& word);
std::int32_t constraintCategory(const CEString& word);
bool lumbraConstructionCompare(const ParsedCommand& a, const ParsedCommand& b);
bool lumbraConstraintCompare(const ParsedCommand& a, const ParsedCommand& b);
void addToStream(std::ostringstream& out, const ParsedCommand& command);

class lumbraProgramVisitor : public gobjectVisitor {
public:
    // Reserves the names of the model's lines (values, functions and the objects they make),
    // which the engines' objects do not all carry. Called before createModel.
    void reserveModelNames(CFModel& model);
    void createModel(GeometryEngine* engine, MechanicsEngine* mechanics);
    CEString generateProgramString();
    void addConstruction(ParsedCommand command);
    void addConstraint(ParsedCommand command);
    void suppressCommand(ParsedCommand command);
    // A point held on a curve (a graph, a conic, a parametric curve or a locus), which the
    // engine keeps as an edge of its own: an "incident" record, unless the curve's own line
    // implies it.
    void writePointOnCurve(gobject& relation);
    // The lines that the model holds beyond the engines' objects: user functions, polygons,
    // function graphs' own texts and domains, variable values, measurements and the run's
    // animation or simulation line as read (empty when there was none). Called after
    // createModel, so that the names it mentions are the listing's.
    void addModelLines(CFModel& model, GeometryEngineNameBasedInterface& nbi, const ParsedCommand& animation);
    // The lines whose words make several objects of the engines, which the visits write one by
    // one, written as the program gave them: a circle touching a triangle's three sides. Then the location lines the
    // program gave, and the points and lines it hid, hidden. Called by addModelLines.
    void addWordsAsGiven(CFModel& model);
    // Fills declaredOrder from the model's lines. Called by addModelLines.
    void readDeclaredOrder(CFModel& model);

    // The kinds the engines dispatch here.
    void VisitSymGPoint(gobject& object) override;
    void VisitSymGLine(gobject& object) override;
    void VisitSymGCircle(gobject& object) override;
    void VisitSymGBasicCircle(gobject& object) override;
    void VisitSymGSegment(gobject& object) override;
    void VisitSymGVector(gobject& object) override;
    void VisitSymGPolygon(gobject& object) override;
    void VisitSymGCurveTangent(gobject& object) override;
    void VisitSymGMidpoint(gobject& object) override;
    void VisitSymGPerpendicularBisector(gobject& object) override;
    void VisitSymGAngleBisector(gobject& object) override;
    void VisitSymGEllipse(gobject& object) override;
    void VisitSymIncidence(gobject& object) override;
    void VisitSymTangency(gobject& object) override;
    void VisitSymDistance(gobject& object) override;
    void VisitSymAngle(gobject& object) override;
    void VisitSymDirectionBetweenPoints(gobject& object) override;
    void VisitSymDirection(gobject& object) override;
    void VisitSymVectorDifference(gobject& object) override;
    void VisitSymAnimation(gobject& object) override;
    void VisitSymProportionalpoint(gobject& object) override;
    void VisitSymCoordinates(gobject& object) override;
    void VisitSymRadius(gobject& object) override;
    void VisitGEllipseTangency(gobject& object) override;
    void VisitSymGReflection(gobject& object) override;
    void VisitSymGRotation(gobject& object) override;
    void VisitSymGDilatation(gobject& object) override;
    void VisitSymGTranslation(gobject& object) override;
    void VisitGImage(gimage& image) override;
    void VisitAppliedVelocity(gobject& object) override;
    void VisitSpringDamperActuator(gobject& object) override;
    void VisitRotationalSpringDamperActuatorForceObject(gobject& object) override;
    // Curves and conics.
    void VisitSymGParametricCurve(gobject& object) override;
    void VisitSymGFunction(gobject& object) override;
    void VisitSymGLocus(gobject& object) override;
    void VisitSymGEnvelope(gobject& object) override;
    // The envelope of a moving circle, which has no visit of its own.
    void VisitOtherObject(gobject* object) override;
    void VisitSymGCentralConic(gobject& object) override;
    // Mechanical objects: their own names go into the "name" option.
    void VisitMassObject(gobject& object) override;
    void VisitMotor(gobject& object) override;
    void VisitFreeConstraint(gobject& object) override;
    void VisitSpringDamperActuatorForceObject(gobject& object) override;

    std::vector<ParsedCommand> preamble; // user functions, written first
    std::vector<ParsedCommand> constructions;
    std::vector<ParsedCommand> constraints;
    std::vector<ParsedCommand> trailer; // measurements, written last in the program's order
    std::set<std::string> suppressed;
    // The place in the program of the line that made each point, by its listing name: the free
    // points are written in that order, in which the re-run's plan takes them as the first run's
    // did. A point no line of the program made (an engine's helper) comes after them.
    std::map<std::string, std::size_t> declaredOrder;
    // The lengths that fix a free variable together, as their records' signatures: written after
    // the other relations, which the step that builds them reads as it goes in.
    std::set<std::string> sharedRelations;
    LMBLookupMapAndNameGenerator nameGenerator;
    // The program reads its angles and trigonometric functions in degrees: every value is
    // written as such a program reads it.
    bool degrees = false;

private:
    // The listing name of an object, as UTF-8.
    std::string Name(const gobject& object);
    // An "incident" record of the two names, for suppression.
    void suppressIncidence(const std::string& point, const std::string& object);
    // A constraint record of a relation that a motor or a freed constraint may name.
    void addRelation(const gobject& relation, ParsedCommand command);
    // The relation's line carries its name, so that the mechanical line that
    // names it reads back; mechanical objects are visited after the relations.
    void nameDrivenConstraint(const gobject& constraint);

    // A value's text in the program's angle mode, and an angle's (held in radians by the
    // engines) in the program's angle unit.
    std::string ValueText(const SymScalar& value) const;
    std::string PlainValueText(const SymScalar& value) const;
    std::string AngleText(const SymScalar& radians) const;

    // A name of the program as the listing writes it: its listing name when an object of the
    // engines has it, else unchanged.
    std::string ListingName(const std::string& name) const;
    // Every identifier of an expression text replaced by its listing name, but the ones kept.
    std::string ListingExpression(const std::string& text, const std::set<std::string>& kept = {}) const;

    std::map<const gobject*, std::size_t> constraintRecords;
};

// Lets the name-based interface write listings through this writer.
void InstallLumbraProgramWriter();
