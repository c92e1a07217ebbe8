#pragma once

// The elements of the basic objects of a figure: free points and lines,
// segments, vectors, circles, central conics and parabolas.

#include <vector>

#include "model/CFConstruction.h"
#include "model/FigureAudit.h"

// Geometry type codes of the basic objects.
inline constexpr geometry_type kCircleGeometryType = 6;
inline constexpr geometry_type kPointGeometryType = 7;
inline constexpr geometry_type kLineGeometryType = 8;
inline constexpr geometry_type kSegmentGeometryType = 12;
inline constexpr geometry_type kVectorGeometryType = 15;
inline constexpr geometry_type kCentralConicGeometryType = 28;
inline constexpr geometry_type kParabolaGeometryType = 29;

// A free point.
class CFConstructPoint : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::point; }
    CFConstructPoint(const CEString& name, double x, double y, bool coordinatesFixed, bool sketched,
                     const CFStyle* style = nullptr);
    geometry_type GeneratesType(const CEString& name) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    void debugPrint(GeometryEngineNameBasedInterface& nbi) override;
    void SetCoordinatesFixed(bool fixed) override;
    void SetFixedLocation(double x, double y) override;
    bool IsSketched() override;
    bool haveLocation(const CEString& name, s_point& point) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    void UpdateModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString Name() override;
    void SetName(const CEString& name) override;
    // the "xml" document and the drawing extent
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    // layout fitting: sketch state, the location engine and the fitted parameters
    bool RestoreSketch(GeometryEngineNameBasedInterface& nbi) override;
    std::int32_t CountUnconstructible(GeometryEngineNameBasedInterface& nbi) override;
    std::int32_t CountParameters() override;
    void UpdateFromParameters(CFModelParameters& parameters) override;
    void GetParameterValues(CFModelParametersSettable& parameters) override;
    void AddToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                             CEStringIntMap& indices) override;
    void UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                  CEStringIntMap& indices) override;
    void UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                              CEStringIntMap& indices) override;

    double m_x, m_y;
    double m_sketch_x, m_sketch_y;
    bool m_coordinates_fixed;
    bool m_sketched;
    // Sketched where the program's numbers alone put it: the layout's search draws it a new place
    // with the unsketched points, and the solve puts it back as it puts back a sketch.
    bool m_sketched_by_numbers = false;
    // Sketched at the first of two places the program's lines leave it (the one on the right),
    // the other place: the placement search turns it there where the first leaves a line unmet.
    bool m_has_other_place = false;
    double m_other_x = 0.0, m_other_y = 0.0;
};

// A free line a x + b y + c = 0.
class CFConstructLine : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::line; }
    CFConstructLine(const CEString& name, double a, double b, double c, bool coordinatesFixed, bool sketched,
                    const CFStyle* style = nullptr);
    geometry_type GeneratesType(const CEString& name) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    void SetCoordinatesFixed(bool fixed) override;
    bool IsSketched() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    void UpdateModel(GeometryEngineNameBasedInterface& nbi) override;
    void SetName(const CEString& name) override;
    // the "xml" document and the drawing extent
    CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    // layout fitting: the location engine and the fitted parameters
    std::int32_t CountUnconstructible(GeometryEngineNameBasedInterface& nbi) override;
    std::int32_t CountParameters() override;
    void UpdateFromParameters(CFModelParameters& parameters) override;
    void GetParameterValues(CFModelParametersSettable& parameters) override;
    void AddToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                             CEStringIntMap& indices) override;
    void UpdateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                  CEStringIntMap& indices) override;
    void UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                              CEStringIntMap& indices) override;

    // Placed where an equation of given numbers puts it: the line a X + b Y + c = 0.
    void SetFixedLine(double a, double b, double c);

    double m_a, m_b, m_c;
    bool m_coordinates_fixed;
    bool m_sketched;
};

// A segment; it names itself by its two end points, the smaller in code-point order first.
class CFConstructSegment : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::segment; }
    CFConstructSegment(const CEString& first, const CEString& second);
    geometry_type GeneratesType(const CEString& name) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    void AddToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator) override;
    bool GeneratesSegment(const CEString& name, CEString& end1, CEString& end2) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    // the "xml" document and the drawing extent
    CEString SegmentXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    CEString m_first, m_second;
};

class CFConstructVector : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::vector; }
    CFConstructVector(const CEString& name, const CEString& from, const CEString& to);
    geometry_type GeneratesType(const CEString& name) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    void AddToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator) override;
    bool GeneratesVector(const CEString& name, CEString& from, CEString& to) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    // the "xml" document and the drawing extent
    CEString SegmentXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;

    CEString m_from, m_to;
};

class CFConstructCircle : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::circle; }
    CFConstructCircle(const CEString& name, const CEString& centre, const CEString& point);
    geometry_type GeneratesType(const CEString& name) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    bool GeneratesCircle(const CEString& name, CEString& a, CEString& b) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    void StartCentreAtCircumcentre(GeometryEngineNameBasedInterface& nbi);
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    // the "xml" document and the drawing extent
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    CEString m_centre, m_point;
    // Whether m_point is the circle's own hidden point, which its radius places.
    bool m_own_point = false;
    // A centre the circle through three points made: it starts at their circumcentre as they
    // stand, not at the random place it was made at.
    std::vector<CEString> m_centre_of;
    // Whether those points are given (by numbers or a sketch) before the circle: points other
    // lines place stand at random until the figure is solved.
    bool m_centre_given = false;
};

class CFConstructCentralConic : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::central_conic; }
    CFConstructCentralConic(const CEString& name, const CEString& focus1, const CEString& focus2, const CEString& point,
                            conic_type type);
    geometry_type GeneratesType(const CEString& name) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    bool GeneratesCentralConic(const CEString& name, CEString& a, CEString& b, CEString& c, conic_type& type) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    // the "xml" document and the drawing extent
    CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    CEString m_focus1, m_focus2, m_point;
    conic_type m_type;
};

class CFConstructParabola : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::parabola; }
    CFConstructParabola(const CEString& name, const CEString& focus, const CEString& vertex);
    geometry_type GeneratesType(const CEString& name) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    bool GeneratesParabola(const CEString& name, CEString& a, CEString& b) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    CEString Name() override;
    // the "xml" document and the drawing extent
    CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    bool haveBounds(GeometryEngineNameBasedInterface& nbi, double& x1, double& y1, double& x2, double& y2) override;

    CEString m_focus, m_vertex;
};
