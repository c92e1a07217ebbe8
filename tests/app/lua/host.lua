-- A test host for the generated Lua applet scripts.
--
-- Usage: lua5.4 host.lua SCRIPT [SCRIPT ...]
--
-- Each script runs in an environment of its own: the host builds the
-- controls of its controlArray, runs init, the update functions and the
-- drawing, then every entry's step functions and, for drag handles, onMove
-- to a point 0.5 right and 0.25 up of the handle in world coordinates. Every
-- drawing call is printed as one line "<phase> <call> <numbers...>"; a
-- script that fails prints "error <message>" and the host exits with 1.

-- The standard names that Lua 5.4 lacks.
loadstring = loadstring or function(text, name) return load(text, name) end
math.pow = math.pow or function(x, y) return x ^ y end
math.log10 = math.log10 or function(x) return math.log(x, 10) end
math.sinh = math.sinh or function(x) return (math.exp(x) - math.exp(-x)) / 2 end
math.cosh = math.cosh or function(x) return (math.exp(x) + math.exp(-x)) / 2 end
math.tanh = math.tanh or function(x)
    if x > 20 then return 1 elseif x < -20 then return -1 end
    local a, b = math.exp(x), math.exp(-x)
    return (a - b) / (a + b)
end
math.atan2 = math.atan2 or function(y, x) return math.atan(y, x) end

local function num(v)
    if type(v) ~= "number" then return tostring(v) end
    return string.format("%.17g", v)
end

local function run(path)
    local env = setmetatable({}, {__index = _G})
    local phase = "load"
    local function record(name, ...)
        local parts = {phase, name}
        for _, v in ipairs({...}) do parts[#parts + 1] = num(v) end
        print(table.concat(parts, " "))
    end
    local function isColour(c)
        assert(type(c) == "table" and #c == 3, "a colour is a table of three numbers")
    end

    -- world (x, y) -> screen (50 x + 300, 300 - 50 y) and back.
    local world2Screen = {a = 50, b = 0, c = 0, d = -50, e = 300, f = 300}
    local screen2World = {a = 1 / 50, b = 0, c = 0, d = -1 / 50, e = -6, f = 6}
    env.transformCoord = function(m, sx, sy)
        return {x = m.a * sx + m.c * sy + m.e, y = m.b * sx + m.d * sy + m.f}
    end
    env.Point = function(x, y) return {x = x, y = y} end
    env.lerp = function(x0, x1, y0, y1, x)
        if x == x1 then return y1 end
        return y0 + (x - x0) * (y1 - y0) / (x1 - x0)
    end
    local world = {}
    function world:extend(x, y)
        assert(type(x) == "number" and type(y) == "number", "extend takes numbers")
        self.n = (self.n or 0) + 1
    end
    local context = {}
    for _, name in ipairs({"submitBeginPath", "clearFill"}) do
        context[name] = function(self) record(name) end
    end
    function context:submitStroke(colour, width, style) isColour(colour) record("submitStroke", width) end
    function context:submitFill(colour) isColour(colour) record("submitFill") end
    function context:submitMoveTo(m, p) record("submitMoveTo", p.x, p.y) end
    function context:submitLineTo(m, p) record("submitLineTo", p.x, p.y) end
    function context:submitPolyLine(m, points) record("submitPolyLine", #points) end
    function context:submitPolyLineReverse(m, points) record("submitPolyLineReverse", #points) end
    function context:createAuxiliaryContext() return context end
    function context:drawAuxiliaryContext(aux, alpha) record("drawAuxiliaryContext", alpha) end

    env.drawPoint = function(m, ctx, x, y, r, colour, drag)
        isColour(colour)
        record("drawPoint", x, y, r)
    end
    env.drawString = function(w, m, ctx, x, y, text, r, colour)
        assert(type(text) == "string")
        record("drawString", x, y)
    end
    env.drawLine = function(m, ctx, x0, y0, x1, y1, colour, width, arrow, style)
        isColour(colour)
        record("drawLine", x0, y0, x1, y1)
    end
    env.drawInfiniteLine = function(w, m, ctx, a, b, c, colour, width, style)
        isColour(colour)
        record("drawInfiniteLine", a, b, c)
    end
    env.iLineExtend = function(w, a, b, c) w:extend(-a * c / (a * a + b * b), -b * c / (a * a + b * b)) end
    env.drawCircle = function(m, ctx, x, y, r, filled, colour, fill, width, style)
        isColour(colour)
        isColour(fill)
        record("drawCircle", x, y, r)
    end
    env.drawConic = function(w, m, ctx, a, b, c, d, e, f, colour, width, style)
        isColour(colour)
        record("drawConic", a, b, c, d, e, f)
    end
    env.drawCurve = function(m, ctx, fx, fy, t0, t1, colour, width, style)
        isColour(colour)
        record("drawCurve", fx(t0), fy(t0), fx(t1), fy(t1))
    end
    env.drawFunction = function(w, m, ctx, fy, t0, t1, colour, width, style)
        isColour(colour)
        record("drawFunction", fy(0), fy(1))
    end
    env.addCurveBounds = function(w, fx, fy, t0, t1)
        for i = 0, 49 do
            local t = t0 + i * (t1 - t0) / 49
            w:extend(fx(t), fy(t))
        end
    end
    env.addFunctionBounds = function(w, fy, t0, t1)
        for k = 0, 48 do
            local t = t0 + k * (t1 - t0) / 49
            local y = fy(t)
            if y == y and math.abs(y) < math.huge then w:extend(t, y) end
        end
    end
    env.drawAxis = function(w, m, im, ctx, a, b, c, colour, width, kind, units, labels, textColour)
        isColour(colour)
        isColour(textColour)
        record("drawAxis", kind)
    end

    env.parameterOnCircle = function(x, y, cx, cy) return math.atan(y - cy, x - cx) end
    env.parameterOnFunction = function(x, y) return x end
    env.parameterOnLine = function(x, y, a, b, c) return (b * x - a * y) / (a * a + b * b) end
    env.parameterOnSegment = function(x, y, x0, y0, x1, y1)
        local ux, uy = x1 - x0, y1 - y0
        local l = ux * ux + uy * uy
        if l < 1e-24 then return 0 end
        return ((x - x0) * ux + (y - y0) * uy) / l
    end
    local function nearest(x, y, f, g, t0, t1)
        local best, bestDist = t0, math.huge
        for level = 1, 3 do
            local dt = (t1 - t0) / 100
            for i = 0, 100 do
                local t = t0 + i * dt
                local px, py = f(t), g(t)
                local d = (px - x) ^ 2 + (py - y) ^ 2
                if d < bestDist then best, bestDist = t, d end
            end
            t0, t1 = best - dt, best + dt
        end
        return best
    end
    env.parameterOnCurve = function(x, y, f, g, t0, t1) return nearest(x, y, f, g, t0, t1) end
    env.parameterOnConic = function(x, y, a, b, c, d, e, f, fx, fy) return nearest(x, y, fx, fy, 0, 2 * math.pi) end

    local function redraw()
        world.n = 0
        env.setMinBounds(world)
        env.drawShapes(world2Screen, screen2World, world, context)
    end
    env.doFullUpdate = function(w, box, canvas, ctx, w2s, s2w)
        assert(w == world and ctx == context and w2s == world2Screen and s2w == screen2World,
               "doFullUpdate receives the six members of commonGlobal")
        env.updateInputs()
        env.computeGeometry()
        env.updateOutputs()
        redraw()
    end
    local function afterChange()
        env.computeGeometry()
        env.updateOutputs()
        redraw()
    end
    env.onAnimate = afterChange
    env.onDragHandleMove = afterChange
    env.commonGlobal = {world = world, screenBox = {}, canvas = {}, context = context,
                        world2Screen = world2Screen, screen2World = screen2World}

    local chunk, message = loadfile(path, "t", env)
    if not chunk then error(message) end
    chunk()

    phase = "controls"
    env.addControls()
    for index, entry in ipairs(env.controlArray) do
        local control = {text = tostring(entry.value), value = tonumber(entry.value) or 0}
        function control:getValue() return self.value end
        function control:getText() return self.text end
        function control:setText(text)
            self.text = tostring(text)
            record("setText" .. index, self.text)
        end
        entry.objValue = control
        function entry:setPos(sx, sy) self.sx, self.sy = sx, sy end
        if os.getenv("LUA_HOST_TEXT") and entry.type == "functionTextInput" then
            control.text = os.getenv("LUA_HOST_TEXT")
        end
    end
    phase = "init"
    env.init()
    phase = "update"
    env.updateInputs()
    env.computeGeometry()
    env.updateOutputs()
    redraw()
    for i, entry in ipairs(env.controlArray) do
        for _, name in ipairs({"increment", "decrement", "tobeginning", "toend"}) do
            if entry[name] then
                phase = name .. i
                entry[name]()
            end
        end
        if entry.onMove then
            phase = "onMove" .. i
            local x, y = (entry.x or 0) + 0.5, (entry.y or 0) + 0.25
            record("target", x, y)
            local s = env.transformCoord(world2Screen, x, y)
            entry.onMove(entry, s.x, s.y)
        end
    end
end

local failed = false
for _, path in ipairs(arg) do
    print("script " .. path)
    local ok, message = pcall(run, path)
    if not ok then
        print("error " .. tostring(message))
        failed = true
    end
end
print("done")
os.exit(failed and 1 or 0)
