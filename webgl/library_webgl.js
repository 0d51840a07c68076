// The GL layer's WebGL side (emcc --js-library): the context on the page's
// canvas (Module.canvas, which the web backend sets) and one program that
// draws the layer's clip-space triangles in their vertices' colours straight
// into the canvas. webgl/gl_webgl.cpp declares these functions and keeps
// the GL state, so that a restored context gets it back.
//
// Drawn into the canvas's own buffer, the picture is rasterised as Mesa
// rasterises a window: Firefox on Mesa gives halvenor-snapshot's picture
// exactly. (A framebuffer object of the layer's own, as before, is filled
// from the other end, where a pixel centre exactly on an edge falls to the
// other side of it, and needed drawing upside down and a copy.)
mergeInto(LibraryManager.library, {
  $webGlLayer: {gl: null},

  MakeWebGlContext__deps: ['$webGlLayer'],
  MakeWebGlContext: function (depth, preserve, why, whySize) {
    var canvas = Module['canvas'];
    var reason = '';
    var noteReason = function (event) {
      reason = event.statusMessage || reason;
    };
    // (Fired, if at all, within getContext, for the first kind that fails:
    // the listener is left to lapse.)
    canvas.addEventListener('webglcontextcreationerror', noteReason, {once: true});
    var attributes = {
      'alpha': false,
      'depth': !!depth,
      'stencil': false,
      'antialias': false,
      'preserveDrawingBuffer': !!preserve,
    };
    var gl = null;
    // WebGL 2 where the browser has it: its shaders write a fragment's
    // depth with no extension to ask for, which costs Chromium a
    // millisecond before the first frame. WebGL 1 otherwise.
    var two = false;
    try {
      gl = canvas.getContext('webgl2', attributes);
      two = !!gl;
      gl = gl || canvas.getContext('webgl', attributes);
    } catch (error) {
      reason = String(error);
    }
    if (!gl) {
      // (Browsers end their reasons with a full stop; the report adds its own.)
      reason = reason.replace(/[. ]+$/, '');
      stringToUTF8(reason || 'the browser gives the page no WebGL context', why, whySize);
      return 0;
    }
    // (Module.ctx, where emscripten's programs find their context: the
    // page's size reads what its buffer was granted from it.)
    webGlLayer.gl = Module['ctx'] = gl;
    webGlLayer.two = two;
    webGlLayer.depth = !!depth;
    return 1;
  },

  // The program, and the buffer its vertices go through: stride bytes a
  // vertex, its clip position as four floats first and its colour as four
  // bytes at colourOffset.
  MakeWebGlObjects__deps: ['$webGlLayer'],
  MakeWebGlObjects: function (stride, colourOffset) {
    var layer = webGlLayer;
    var gl = layer.gl;
    var program = gl.createProgram();
    var stage = function (type, source) {
      var shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      gl.attachShader(program, shader);
    };
    // Browsers may keep a 16-bit depth buffer in 24 bits (Firefox does),
    // where depths that Mesa's 16 bits hold equal, as at the edge two faces
    // share, would differ: WebGL 2's shader rounds each depth to 16 bits,
    // as Mesa rounds it. (WebGL 1 would need an extension to, which costs
    // Chromium a millisecond before the first frame and the page the bytes
    // of a third shader, for browsers that all have WebGL 2 now: there a
    // pixel may differ where two faces meet.)
    var two = layer.two;
    var sixteen = two && layer.depth;
    // (The shaders are written short, since the page carries them: p is the
    // clip position, c the colour and s the shade between them; each in
    // WebGL 2's language or WebGL 1's.)
    var version = two ? '#version 300 es\n' : '';
    stage(
      gl.VERTEX_SHADER,
      version + (two ? 'in vec4 p,c;out' : 'attribute vec4 p,c;varying') + ' vec4 s;void main(){gl_Position=p;s=c;}',
    );
    stage(
      gl.FRAGMENT_SHADER,
      version +
        (two
          ? 'precision highp float;in vec4 s;out vec4 o;void main(){o=s;'
          : '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
            'varying vec4 s;void main(){gl_FragColor=s;') +
        (sixteen ? 'gl_FragDepth=floor(gl_FragCoord.z*65535.+.5)/65535.;' : '') +
        '}',
    );
    gl.bindAttribLocation(program, 0, 'p');
    gl.bindAttribLocation(program, 1, 'c');
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(0, 4, gl.FLOAT, false, stride, 0);
    gl.vertexAttribPointer(1, 4, gl.UNSIGNED_BYTE, true, stride, colourOffset);
    layer.stride = stride;
  },

  ReadWebGlLimits__deps: ['$webGlLayer'],
  ReadWebGlLimits: function (depth, dimensions, viewport, largestFrame) {
    var layer = webGlLayer;
    var gl = layer.gl;
    var limits = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
    // The canvas's drawing buffer is a renderbuffer of the browser's.
    HEAP32[largestFrame >> 2] = gl.getParameter(gl.MAX_RENDERBUFFER_SIZE);
    HEAP32[depth >> 2] = layer.depth ? 16 : 0;
    HEAP32[dimensions >> 2] = limits[0];
    HEAP32[(dimensions >> 2) + 1] = limits[1];
    HEAP32[(viewport >> 2) + 2] = gl.drawingBufferWidth;
    HEAP32[(viewport >> 2) + 3] = gl.drawingBufferHeight;
  },

  SetWebGlClearColour__deps: ['$webGlLayer'],
  SetWebGlClearColour: function (red, green, blue, alpha) {
    webGlLayer.gl.clearColor(red, green, blue, alpha);
  },

  SetWebGlViewport__deps: ['$webGlLayer'],
  SetWebGlViewport: function (x, y, width, height) {
    webGlLayer.gl.viewport(x, y, width, height);
  },

  SetWebGlDepthTest__deps: ['$webGlLayer'],
  SetWebGlDepthTest: function (enabled) {
    var gl = webGlLayer.gl;
    if (enabled) gl.enable(gl.DEPTH_TEST);
    else gl.disable(gl.DEPTH_TEST);
  },

  ClearWebGl__deps: ['$webGlLayer'],
  ClearWebGl: function (mask) {
    webGlLayer.gl.clear(mask);
  },

  DrawWebGlTriangles__deps: ['$webGlLayer'],
  DrawWebGlTriangles: function (vertices, count) {
    var layer = webGlLayer;
    var gl = layer.gl;
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + count * layer.stride), gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, count);
  },

  EndWebGlCommands__deps: ['$webGlLayer'],
  EndWebGlCommands: function (wait) {
    var gl = webGlLayer.gl;
    if (wait) gl.finish();
    else gl.flush();
  },

  // web_math.cpp's sine, cosine and power: the browser's own.
  BrowserSine: '=Math.sin',
  BrowserSine__import: true,
  BrowserCosine: '=Math.cos',
  BrowserCosine__import: true,
  BrowserPower: '=Math.pow',
  BrowserPower__import: true,

  LetWebGlGo__deps: ['$webGlLayer'],
  LetWebGlGo: function () {
    var loser = webGlLayer.gl.getExtension('WEBGL_lose_context');
    if (loser) loser.loseContext();
    webGlLayer.gl = Module['ctx'] = null;
  },
});
