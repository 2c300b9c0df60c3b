// Korvex HTML5 player: plays the movie that the page holds in the global
// variable "data" (the JSON document of the HTML5 export) on a canvas.
// Texts from the movie are data only: nothing of them is ever evaluated,
// and URLs open only when the user clicks a button that asks for one.
(function () {
  "use strict";
  if (typeof data !== "object" || data === null) return;
  var movie = data;

  function num(v, d) { v = Number(v); return isFinite(v) ? v : d; }
  function list(v) { return Array.isArray(v) ? v : []; }

  // "a,b,c,d,tx,ty" or "matrix(a, b, c, d, tx, ty)" as six numbers.
  function parseMatrix(text) {
    var m = [1, 0, 0, 1, 0, 0];
    if (typeof text !== "string") return m;
    var parts = text.replace(/^matrix\(|\)$/g, "").split(",");
    if (parts.length !== 6) return m;
    for (var i = 0; i < 6; i++) m[i] = num(parts[i], m[i]);
    return m;
  }
  function multiply(p, q) {
    return [p[0] * q[0] + p[2] * q[1], p[1] * q[0] + p[3] * q[1], p[0] * q[2] + p[2] * q[3],
            p[1] * q[2] + p[3] * q[3], p[0] * q[4] + p[2] * q[5] + p[4], p[1] * q[4] + p[3] * q[5] + p[5]];
  }

  // Colour transforms: [rMul, gMul, bMul, aMul, rAdd, gAdd, bAdd, aAdd], multipliers 1.0 = 256.
  var NEUTRAL = [256, 256, 256, 256, 0, 0, 0, 0];
  function readCxform(o) {
    if (!o || typeof o !== "object") return NEUTRAL;
    return [num(o.RedMultTerm, 256), num(o.GreenMultTerm, 256), num(o.BlueMultTerm, 256), num(o.AlphaMultTerm, 256),
            num(o.RedAddTerm, 0), num(o.GreenAddTerm, 0), num(o.BlueAddTerm, 0), num(o.AlphaAddTerm, 0)];
  }
  function combineCxform(outer, inner) {
    var r = [];
    for (var i = 0; i < 4; i++) {
      r[i] = outer[i] * inner[i] / 256;
      r[i + 4] = outer[i] * inner[i + 4] / 256 + outer[i + 4];
    }
    return r;
  }
  function clampByte(v) { return v < 0 ? 0 : v > 255 ? 255 : Math.round(v); }
  // rgb(...) text and an alpha 0..1 through the transform, as a CSS colour.
  function colour(text, alpha, cx) {
    var m = /rgb\((\d+),(\d+),(\d+)\)/.exec(String(text));
    var c = m ? [+m[1], +m[2], +m[3], alpha * 255] : [0, 0, 0, alpha * 255];
    for (var i = 0; i < 4; i++) c[i] = clampByte(c[i] * cx[i] / 256 + cx[i + 4]);
    return "rgba(" + c[0] + "," + c[1] + "," + c[2] + "," + (c[3] / 255) + ")";
  }
  function opacity(v) { return v === undefined ? 1 : num(v, 1); }

  var canvas = document.createElement("canvas");
  var width = num(movie.FrameWidth, 550), height = num(movie.FrameHeight, 400);
  canvas.width = width > 0 ? width : 550;
  canvas.height = height > 0 ? height : 400;
  canvas.style.display = "block";
  canvas.style.background = /^#[0-9A-Fa-f]{6}$/.test(movie.BackgroundColor) ? movie.BackgroundColor : "#FFFFFF";
  document.body.appendChild(canvas);
  var ctx = canvas.getContext("2d");

  // Definitions by id text; paths, images and glyphs prepared once.
  var defs = {};
  var pending = 0;
  function path2d(d) {
    try { return new Path2D(typeof d === "string" ? d : ""); } catch (e) { return new Path2D(); }
  }
  function prepareFill(style) {
    if (!style || typeof style !== "object") return null;
    var type = num(style.type, 0);
    if ((type >= 4 && type <= 7) && style.image && typeof style.image["xlink:href"] === "string" &&
        /^data:image\/[a-z]*;base64,/.test(style.image["xlink:href"])) {
      var img = new Image();
      pending++;
      img.onload = img.onerror = function () { pending--; render(); };
      img.src = style.image["xlink:href"];
      style._image = img;
    }
    if (style.gradientTransform) style._matrix = parseMatrix(style.gradientTransform);
    if (style.patternTransform) style._matrix = parseMatrix(style.patternTransform);
    return style;
  }
  list(movie.tags).forEach(function (tag) {
    if (!tag || typeof tag !== "object" || tag.id === undefined) return;
    var type = num(tag.type, 0);
    if (type === 2) {
      list(tag.FillStyles).forEach(prepareFill);
      list(tag.LineStyles).forEach(function (l) { if (l && l.fill) prepareFill(l.fill); });
      list(tag.paths).forEach(function (p) { if (p) p._path = path2d(p.data); });
    } else if (type === 10) {
      tag._glyphs = {};
      list(tag.fonts).forEach(function (g) { if (g && typeof g.code === "string") tag._glyphs[g.code] = g; });
    } else if (type === 39) {
      tag._frames = splitFrames(tag.ShowFrame);
    } else if (type === 7) {
      list(tag.record).forEach(function (r) { if (r) r._matrix = parseMatrix(r.transform); });
    } else if (type === 11) {
      tag._matrix = parseMatrix(tag.transform);
    }
    defs[String(tag.id)] = tag;
  });

  // A timeline's display records cut into frames at each frame end.
  function splitFrames(records) {
    var frames = [], current = { records: [], actions: [], label: null };
    list(records).forEach(function (r) {
      if (!r || typeof r !== "object") return;
      var type = num(r.type, 0);
      if (type === 1) {
        current.actions = list(r.action);
        frames.push(current);
        current = { records: [], actions: [], label: null };
      } else if (type === 43) {
        current.label = String(r.labelname);
      } else if (type === 26 || type === 5) {
        current.records.push(r);
      }
    });
    return frames;
  }

  // A playing timeline: the main one or a clip's instance.
  function Timeline(frames) {
    this.frames = frames;
    this.frame = -1;
    this.playing = true;
    this.stage = {};  // depth -> placed item
    this.labels = {};
    for (var i = 0; i < frames.length; i++) if (frames[i].label !== null) this.labels[frames[i].label] = i;
  }
  Timeline.prototype.show = function (index) {
    if (index < 0 || index >= this.frames.length) return;
    this.frame = index;
    var stage = {}, old = this.stage;
    this.frames[index].records.forEach(function (r) {
      if (num(r.type, 0) !== 26) return;
      var depth = num(r.depth, 0), id = String(r.id), item = old[depth];
      if (!item || r.replace === true || item.id !== id) item = makeItem(id);
      item.matrix = parseMatrix(r.matrix);
      item.cxform = readCxform(r.cxform);
      item.clipDepth = num(r.clipDepth, 0);
      item.name = typeof r.name === "string" ? r.name : "";
      stage[depth] = item;
    });
    this.stage = stage;
  };
  Timeline.prototype.child = function (name) {
    for (var d in this.stage) if (this.stage[d].name === name && this.stage[d].timeline) return this.stage[d].timeline;
    return null;
  };
  Timeline.prototype.runActions = function (depth) {
    if (depth > 16 || this.frame < 0) return;
    var self = this, frame = this.frame;
    this.frames[frame].actions.forEach(function (a) { runActionList(self, a, depth, false); });
  };
  Timeline.prototype.goTo = function (index, depth) {
    if (index < 0 || index >= this.frames.length) return;
    this.show(index);
    this.runActions(depth + 1);
  };
  Timeline.prototype.tick = function () {
    if (this.frames.length === 0) return;
    if (this.playing || this.frame < 0) {
      var next = this.frame + 1 >= this.frames.length ? 0 : this.frame + 1;
      if (next !== this.frame || this.frame < 0) { this.show(next); this.runActions(0); }
    }
    for (var d in this.stage) if (this.stage[d].timeline) this.stage[d].timeline.tick();
  };

  // The movie's own simple actions; anything else is passed over.
  function runActionList(timeline, object, depth, clicked) {
    var target = timeline;
    list(object && object.aslist).forEach(function (e) {
      if (!e || typeof e !== "object") return;
      var code = num(e.code, 0);
      if (code === 0x8B || code === 0x20) {
        var name = typeof e.targetname === "string" ? e.targetname : "";
        target = name === "" ? timeline : (timeline.child(name.replace(/^\/+|^this\./, "")) || null);
      }
      if (!target) return;
      if (code === 6) target.playing = true;
      else if (code === 7) target.playing = false;
      else if (code === 0x81) { target.playing = false; target.goTo(num(e.frame, 0), depth); }
      else if (code === 0x8C && typeof e.labelname === "string" && e.labelname in target.labels) {
        target.playing = false;
        target.goTo(target.labels[e.labelname], depth);
      } else if ((code === 0x83 || code === 0x9A) && clicked) openUrl(e.url);
    });
  }
  function openUrl(url) {
    if (typeof url !== "string" || !/^(https?:|mailto:)/i.test(url)) return;
    var a = document.createElement("a");
    a.href = url;
    a.target = "_blank";
    a.rel = "noopener noreferrer";
    document.body.appendChild(a);
    a.click();
    a.remove();
  }

  function makeItem(id) {
    var def = defs[id], item = { id: id, def: def };
    if (def && num(def.type, 0) === 39) item.timeline = new Timeline(def._frames);
    if (def && num(def.type, 0) === 7) item.button = { state: "up" };
    return item;
  }

  // Drawing. A paint is a shape path's fill or line style under a colour transform.
  function fillPaint(style, cx) {
    var type = num(style.type, 0);
    if (type === 1) return colour(style.color, opacity(style["fill-opacity"]), cx);
    if (type === 2 || type === 3) {
      var g = type === 2 ? ctx.createLinearGradient(num(style.x1, -819.2), 0, num(style.x2, 819.2), 0)
                         : ctx.createRadialGradient(num(style.fx, 0), 0, 0, 0, 0, num(style.r, 819.2));
      list(style.stop).forEach(function (s) {
        var offset = Math.min(1, Math.max(0, num(s.offset, 0)));
        g.addColorStop(offset, colour(s["stop-color"], opacity(s["stop-opacity"]), cx));
      });
      return g;
    }
    if (type >= 4 && type <= 7 && style._image && style._image.complete && style._image.naturalWidth > 0) {
      var pattern = ctx.createPattern(style._image, type === 4 || type === 6 ? "repeat" : "no-repeat");
      return pattern;
    }
    return null;
  }
  function fillWith(style, path, cx) {
    var paint = fillPaint(style, cx);
    if (!paint) return;
    var m = style._matrix;
    if (m && typeof paint !== "string") {
      // Gradients and bitmaps live in their own space: clip to the path, then fill it all.
      ctx.save();
      ctx.clip(path, "evenodd");
      ctx.transform(m[0], m[1], m[2], m[3], m[4], m[5]);
      ctx.fillStyle = paint;
      var big = 1e5;
      ctx.fillRect(-big, -big, 2 * big, 2 * big);
      ctx.restore();
    } else {
      ctx.fillStyle = paint;
      ctx.fill(path, "evenodd");
    }
  }
  function drawShape(def, cx) {
    list(def.paths).forEach(function (p) {
      if (!p || !p._path) return;
      if (p.fill !== undefined) {
        var fill = list(def.FillStyles)[num(p.fill, -1)];
        if (fill) fillWith(fill, p._path, cx);
      } else if (p.line !== undefined) {
        var line = list(def.LineStyles)[num(p.line, -1)];
        if (!line) return;
        ctx.lineWidth = num(line["stroke-width"], 1);
        ctx.lineCap = line["stroke-linecap"] === "square" ? "square" : line["stroke-linecap"] === "butt" ? "butt" : "round";
        ctx.lineJoin = line["stroke-linejoin"] === "bevel" ? "bevel" : line["stroke-linejoin"] === "miter" ? "miter" : "round";
        ctx.miterLimit = Math.max(1, num(line["stroke-miterlimit"], 3));
        var paint = line.fill ? fillPaint(line.fill, cx) : colour(line.stroke, opacity(line["stroke-opacity"]), cx);
        if (!paint) return;
        ctx.strokeStyle = paint;
        ctx.stroke(p._path);
      }
    });
  }
  // An edit text's runs by line: an HTML text's runs say their line, and a
  // line end in a run's text starts a new one.
  function editLines(def) {
    var lines = [], line = null, lineIndex;
    list(def.records).forEach(function (r) {
      if (!r || typeof r !== "object") return;
      var text = typeof r.text === "string" ? r.text : "";
      var hidden = def.password === true || r.psd === true;
      var size = num(r.height !== undefined ? r.height : r.fontsize, 12);
      var align = num(r.align !== undefined ? r.align : def.align, 0);
      var tabs = list(r.tabstops).map(function (t) { return num(t, 0); });
      text.split(/\r\n|\r|\n/).forEach(function (part, i) {
        if (!line || i > 0 || (r.line !== undefined && r.line !== lineIndex)) {
          line = { align: align, tabs: tabs, runs: [] };
          lines.push(line);
        }
        line.runs.push({ text: hidden ? "*".repeat(Array.from(part).length) : part, size: size, color: r.color,
                         underline: r.underline === true });
      });
      lineIndex = r.line;
    });
    return lines;
  }
  // Where a tab at `at` pixels into its line ends: at the first tab stop past
  // it, or a space further on where none is.
  function tabEnd(tabs, at) {
    for (var i = 0; i < tabs.length; i++) if (tabs[i] > at) return tabs[i];
    return at + ctx.measureText(" ").width;
  }
  // Each run's pieces between tabs, placed from the line's start; the line's width.
  function placeRuns(line) {
    var at = 0;
    line.runs.forEach(function (run) {
      ctx.font = run.size + "px sans-serif";
      run.start = at;
      run.pieces = run.text.split("\t").map(function (part, i) {
        if (i > 0) at = tabEnd(line.tabs, at);
        var piece = { text: part, at: at };
        at += ctx.measureText(part).width;
        return piece;
      });
      run.end = at;
    });
    return at;
  }
  // Edit texts draw in a device font, each line from the box's top down and
  // placed by its alignment (1 right, 2 centre) between the margins. An
  // underline lies 0.08 of the size below the baseline, 0.05 of it thick.
  function drawEditText(def, cx) {
    var bound = def.bound;
    var left = num(bound.left, 0) + 2 + num(def.leftmargin, 0) / 20;
    var right = num(bound.right, 0) - 2 - num(def.rightmargin, 0) / 20;
    var y = num(bound.top, 0) + 2;
    ctx.textBaseline = "top";
    editLines(def).forEach(function (line) {
      var lineWidth = placeRuns(line), lineHeight = 0;
      line.runs.forEach(function (run) { lineHeight = Math.max(lineHeight, run.size * 1.15); });
      var x = line.align === 1 ? right - lineWidth : line.align === 2 ? (left + right - lineWidth) / 2 : left;
      line.runs.forEach(function (run) {
        ctx.font = run.size + "px sans-serif";
        ctx.fillStyle = colour(run.color, 1, cx);
        run.pieces.forEach(function (piece) { ctx.fillText(piece.text, x + piece.at, y); });
        if (run.underline && run.end > run.start) {
          var below = -num(ctx.measureText(run.text).alphabeticBaseline, -0.8 * run.size);
          ctx.fillRect(x + run.start, y + below + 0.08 * run.size, run.end - run.start, Math.max(1, 0.05 * run.size));
        }
      });
      y += lineHeight;
    });
  }
  function drawText(def, cx) {
    ctx.save();
    var m = def._matrix;
    ctx.transform(m[0], m[1], m[2], m[3], m[4], m[5]);
    if (def.bound && typeof def.bound === "object") {
      drawEditText(def, cx);
      ctx.restore();
      return;
    }
    list(def.records).forEach(function (r) {
      if (!r || typeof r !== "object" || typeof r.x !== "string") return;
      var text = typeof r.text === "string" ? Array.from(r.text) : [];
      var size = num(r.height, 12);
      ctx.fillStyle = colour(r.color, 1, cx);
      var font = r.fontid !== undefined ? defs[String(r.fontid)] : null;
      var xs = r.x.trim().split(/\s+/), ys = r.y.trim().split(/\s+/);
      text.forEach(function (ch, i) {
        var x = num(xs[i], 0), y = num(ys[i], 0), glyph = font && font._glyphs ? font._glyphs[ch] : null;
        if (glyph) {
          if (!glyph._path) glyph._path = path2d(glyph.data);
          var scale = size / Math.max(1, num(font.unitsperem, 1024));
          ctx.save();
          ctx.transform(scale, 0, 0, -scale, x, y);
          ctx.fill(glyph._path);
          ctx.restore();
        } else {
          ctx.font = (r.bold ? "bold " : "") + size + "px sans-serif";
          ctx.fillText(ch, x, y);
        }
      });
    });
    ctx.restore();
  }
  function buttonRecords(item) {
    return list(item.def.record).filter(function (r) { return r && r.state === item.button.state; });
  }
  function drawItem(item, matrix, cx, layer) {
    var def = item.def;
    if (!def) return;
    ctx.save();
    ctx.setTransform(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    var type = num(def.type, 0);
    if (type === 2) drawShape(def, cx);
    else if (type === 11) drawText(def, cx);
    ctx.restore();
    if (item.timeline) drawStage(item.timeline.stage, matrix, cx, layer);
    if (item.button) {
      buttonRecords(item).sort(function (a, b) { return num(a.depth, 0) - num(b.depth, 0); }).forEach(function (r) {
        if (!r._item) r._item = makeItem(String(r.shapeid));
        drawItem(r._item, multiply(matrix, r._matrix), cx, layer);
      });
      layer.buttons.push({ item: item, matrix: matrix });
    }
  }
  // The geometry of a mask as one path in stage space.
  function maskPath(item, matrix, into) {
    var def = item.def;
    if (!def) return;
    if (num(def.type, 0) === 2) {
      list(def.paths).forEach(function (p) {
        if (p && p._path) into.addPath(p._path, new DOMMatrix(matrix));
      });
    }
    if (item.timeline) {
      var stage = item.timeline.stage;
      Object.keys(stage).forEach(function (d) { maskPath(stage[d], multiply(matrix, stage[d].matrix), into); });
    }
  }
  function drawStage(stage, matrix, cx, layer) {
    var depths = Object.keys(stage).map(Number).sort(function (a, b) { return a - b; });
    var clipEnd = -1;
    for (var i = 0; i < depths.length; i++) {
      var depth = depths[i], item = stage[depth];
      if (clipEnd >= 0 && depth > clipEnd) { ctx.restore(); clipEnd = -1; }
      var m = multiply(matrix, item.matrix);
      if (item.clipDepth > 0) {
        if (clipEnd >= 0) ctx.restore();
        var clip = new Path2D();
        maskPath(item, m, clip);
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clip(clip, "nonzero");
        clipEnd = item.clipDepth;
        continue;
      }
      drawItem(item, m, combineCxform(cx, item.cxform), layer);
    }
    if (clipEnd >= 0) ctx.restore();
  }

  var main = new Timeline(splitFrames(movie.MainFrame && movie.MainFrame.ShowFrame));
  // The frame's top-left corner (a clip's bounds may lie left of or above
  // its origin) is the canvas's.
  var frameRect = movie.FrameRect && typeof movie.FrameRect === "object" ? movie.FrameRect : {};
  var origin = [1, 0, 0, 1, -num(frameRect.xmin, 0), -num(frameRect.ymin, 0)];
  var buttons = [];
  function render() {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    var layer = { buttons: [] };
    drawStage(main.stage, origin, NEUTRAL, layer);
    buttons = layer.buttons;
    document.body.setAttribute("data-frame", String(main.frame + 1));
  }

  // Buttons: the hit state's shapes decide where the button is.
  function hitButton(x, y) {
    for (var i = buttons.length - 1; i >= 0; i--) {
      var b = buttons[i], records = list(b.item.def.record).filter(function (r) { return r && r.state === "hit"; });
      for (var k = 0; k < records.length; k++) {
        var path = new Path2D();
        if (!records[k]._item) records[k]._item = makeItem(String(records[k].shapeid));
        maskPath(records[k]._item, multiply(b.matrix, records[k]._matrix), path);
        if (ctx.isPointInPath(path, x, y)) return b.item;
      }
    }
    return null;
  }
  var over = null, pressed = null;
  function buttonEvent(item, cond) {
    list(item.def.action).forEach(function (a) {
      if (a && a.cond === cond) runActionList(main, a, 0, true);
    });
  }
  function pointer(e) {
    var r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }
  canvas.addEventListener("mousemove", function (e) {
    var p = pointer(e), hit = hitButton(p[0], p[1]);
    if (hit !== over) {
      if (over) { over.button.state = "up"; buttonEvent(over, "OverUpToIdle"); }
      if (hit) { hit.button.state = pressed === hit ? "down" : "over"; buttonEvent(hit, "IdleToOverUp"); }
      over = hit;
      canvas.style.cursor = hit ? "pointer" : "default";
      render();
    }
  });
  canvas.addEventListener("mousedown", function () {
    if (!over) return;
    pressed = over;
    over.button.state = "down";
    buttonEvent(over, "OverUpToOverDown");
    render();
  });
  canvas.addEventListener("mouseup", function () {
    if (pressed && pressed === over) {
      over.button.state = "over";
      buttonEvent(over, "OverDownToOverUp");
    }
    pressed = null;
    render();
  });

  function step() {
    try {
      main.tick();
      render();
    } catch (e) {
      // A movie the player does not understand stops playing; the page stays.
      clearInterval(timer);
    }
  }
  var rate = num(movie.FrameRate, 12);
  var timer = setInterval(step, 1000 / (rate > 0 && rate <= 120 ? rate : 12));
  step();
  window.korvexPlayer = { frame: function () { return main.frame + 1; } };
})();
