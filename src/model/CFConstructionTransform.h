#pragma once

// The elements of transformations, transform images, loci, families and envelopes.

#include "model/CFConstruction.h"
#include "model/FigureAudit.h"

// Which side of its moving circle an envelope of circles follows.
enum circle_envelope_position : int {
    circle_envelope_positive = 0,
    circle_envelope_negative = 1,
};

inline constexpr geometry_type kTranslationTransformGeometryType = 32;
inline constexpr geometry_type kReflectionTransformGeometryType = 33;
inline constexpr geometry_type kRotationTransformGeometryType = 34;
inline constexpr geometry_type kDilationTransformGeometryType = 35;
inline constexpr geometry_type kFamilyGeometryType = 133;

// A transformation: the element's name is the transformation's, the type its own code.
class CFConstructTransform : public CFConstruction {
public:
    CFConstructTransform(const CEString& name, geometry_type type);
    geometry_type GeneratesType(const CEString& name) override;
    bool isTransform() override;

protected:
    // The engine's name for the new transformation becomes the element's when it has none.
    bool AdoptTransform(GeometryEngineNameBasedInterface& nbi, const CEString& made);

private:
    geometry_type m_type;
};

class CFConstructReflectionTransform : public CFConstructTransform {
public:
    AuditKind FigureRelation() const override { return AuditKind::reflection_transform; }
    CFConstructReflectionTransform(const CEString& name, const CEString& mirror);
    std::vector<CEString> ReferencedObjects() override;
    CEString TransformationXMLStart() override;
    CEString TransformationXMLEnd() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_mirror;
};

class CFConstructTranslationTransform : public CFConstructTransform {
public:
    AuditKind FigureRelation() const override { return AuditKind::translation_transform; }
    CFConstructTranslationTransform(const CEString& name, const CEString& vector);
    std::vector<CEString> ReferencedObjects() override;
    CEString TransformationXMLStart() override;
    CEString TransformationXMLEnd() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_vector;
};

class CFConstructRotationTransform : public CFConstructTransform {
public:
    AuditKind FigureRelation() const override { return AuditKind::rotation_transform; }
    CFConstructRotationTransform(const CEString& name, const CEString& centre, const CEString& angle);
    std::vector<CEString> ReferencedObjects() override;
    CEString TransformationXMLStart() override;
    CEString TransformationXMLEnd() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_centre, m_angle;
};

class CFConstructDilationTransform : public CFConstructTransform {
public:
    AuditKind FigureRelation() const override { return AuditKind::dilation_transform; }
    CFConstructDilationTransform(const CEString& name, const CEString& centre, const CEString& factor);
    std::vector<CEString> ReferencedObjects() override;
    CEString TransformationXMLStart() override;
    CEString TransformationXMLEnd() override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_centre, m_factor;
};

// The image of a curve under a transformation; the element's name is the image's.
class CFConstructTransformedObject : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::transformed_curve; }
    CFConstructTransformedObject(const CEString& transformation, const CEString& source, const CEString& image,
                                 geometry_type kind);
    // The image is a curve later lines name: of its source's kind, but a graph turned or
    // reflected is no graph y = f(x) and a polar curve moved is no longer centred on the origin,
    // so both are parametric curves.
    static geometry_type ImageKind(geometry_type source, geometry_type transformation);
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    CEString TransformApplicationXML(const CEString& name, bool source) override;
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    bool haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY, double maxY,
                         double& x1, double& y1, double& x2, double& y2) override;

    CEString m_transformation, m_source, m_image;
    geometry_type m_kind;
    // The transformation's centre, mirror or vector, by which the audit judges the image.
    CEString m_defining;
    // An image of a graph without a range: a graph itself when moved or stretched, traced over
    // its own x; turned or reflected, traced over the x of the graph, through the
    // transformations from that graph to this image, in order. The drawings trace it over the
    // x that crosses the view they frame.
    bool m_open_graph = false;
    std::vector<CEString> m_open_graph_chain;
    bool m_traced_over_view = false;
    double m_view_low = 0.0, m_view_high = 0.0;
    // The x of the open graph whose image lies in the box [minX, maxX] x [minY, maxY]; false
    // when the image is of no open graph.
    bool OpenGraphRange(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY, double maxY,
                        double& low, double& high) const;
};

// Ties an image (the element's name) to its source through a transformation.
class CFConstrainTransformImage : public CFConstraint {
public:
    AuditKind FigureRelation() const override { return AuditKind::transform_image; }
    // `made`: the image is a point this relation made, which starts where the transformation
    // takes its source rather than at the random place it was made at.
    CFConstrainTransformImage(const CEString& image, const CEString& transformation, const CEString& source,
                              bool made = false);
    std::vector<CEString> ReferencedObjects() override;
    CEString TransformApplicationXML(const CEString& name, bool source) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_transformation, m_source;
    bool m_made = false;
    // A mirror that is a free line stands placed once two points are put on it, or one when its
    // direction is given.
    bool m_free_mirror = false, m_mirror_turned = false;
    // Whether the turn or the factor is a number the program gives, on any of its lines: one
    // that reads a free variable stands nowhere before the figure is solved, and the image made
    // by it keeps its first place.
    bool m_map_given = true;
};

// The shared range of a traced curve: [low, high] when the command gave an increasing one,
// else [0, 1] until the engine reports a range for the parameter.
class CFConstructRanged : public CFConstruction {
public:
    CFConstructRanged(const CEString& name, const CEString& parameter, double low, double high);
    void OnUpdateVariable(const CEString& name, double value, double lower, double upper, bool locked) override;
    // A given range seeds the engine's variable at its middle, within that range.
    void UpdateVariable(GeometryEngineNameBasedInterface& nbi) override;

protected:
    // The engine's name for the new curve becomes the element's when it has none.
    bool AdoptCurve(GeometryEngineNameBasedInterface& nbi, const CEString& made);

public:
    CEString m_parameter;
    double m_low, m_high;
    bool m_range_given;
};

class CFConstructLocus : public CFConstructRanged {
public:
    AuditKind FigureRelation() const override { return AuditKind::locus; }
    CFConstructLocus(const CEString& name, const CEString& point, const CEString& parameter, double low, double high);
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    bool haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY, double maxY,
                         double& x1, double& y1, double& x2, double& y2) override;

    CEString m_point;
};

class CFConstructFamily : public CFConstructRanged {
public:
    AuditKind FigureRelation() const override { return AuditKind::family; }
    CFConstructFamily(const CEString& name, const CEString& curve, const CEString& parameter, double low, double high,
                      std::int32_t count);
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    SvgFragment SVGSingleMember(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                const CEString& parameter, double value);
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    bool haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY, double maxY,
                         double& x1, double& y1, double& x2, double& y2) override;

    CEString m_curve;
    std::int32_t m_curve_kind = 0;
    std::int32_t m_count;
};

class CFConstructEnvelope : public CFConstructRanged {
public:
    AuditKind FigureRelation() const override { return AuditKind::envelope; }
    CFConstructEnvelope(const CEString& name, const CEString& object, const CEString& parameter, double low,
                        double high);
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    bool haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY, double maxY,
                         double& x1, double& y1, double& x2, double& y2) override;

    CEString m_object;
};

class CFConstructCircleEnvelope : public CFConstructRanged {
public:
    AuditKind FigureRelation() const override { return AuditKind::circle_envelope; }
    CFConstructCircleEnvelope(const CEString& name, const CEString& circle, const CEString& parameter, double low,
                              double high, circle_envelope_position position);
    geometry_type GeneratesType(const CEString& name) override;
    std::vector<CEString> ReferencedObjects() override;
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;
    CEString DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) override;
    bool AddToModel(GeometryEngineNameBasedInterface& nbi) override;
    bool haveCurveBounds(GeometryEngineNameBasedInterface& nbi, double minX, double maxX, double minY, double maxY,
                         double& x1, double& y1, double& x2, double& y2) override;

    CEString m_circle;
    circle_envelope_position m_position;
};
