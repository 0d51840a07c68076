// The web build's pages as the tests and the benchmark open them: from a
// small server of our own on 127.0.0.1 or from disk, with a script injected
// before the page's own that counts what the page does (WebGL draws and
// clears, animation frames and timers it asks for, the contexts it makes)
// and notes its first frame, and with everything the console says kept.
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {dirname, extname, join, normalize, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const kRepo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const kWebDir = process.env.HALVENOR_WEB_DIR || join(kRepo, 'build/web');

// A program's page under the web build tree (or under another root).
export function WebPath(relative, root = kWebDir) {
  return join(root, relative);
}

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves the files under root on a free port of 127.0.0.1, never cached, so
// that every load is a first one, a folder by its index.html. Returns {url(relative), close()}.
export async function Serve(root) {
  const server = createServer(async (request, response) => {
    const asked = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    // A folder's address gives its index.html, as web servers do.
    const path = normalize(join(root, asked.endsWith('/') ? `${asked}index.html` : asked));
    try {
      if (!path.startsWith(root)) throw new Error('outside');
      const body = await readFile(path);
      response.writeHead(200, {
        'Content-Type': kTypes[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const {port} = server.address();
  return {
    url: (relative) => `http://127.0.0.1:${port}/${relative}`,
    close: () => {
      // Browsers keep their connections open; they must not hold the close up.
      const closed = new Promise((done) => server.close(done));
      server.closeAllConnections();
      return closed;
    },
  };
}

export function FileUrl(path) {
  return pathToFileURL(path).href;
}

// Runs in the page before its own scripts. window.halvenorWatch holds the
// counts; firstFrame is the time (ms since navigation) of the animation frame
// after the first WebGL draw, the moment that frame reaches the screen.
function Watch() {
  const watch = {draws: 0, clears: 0, frames: 0, timers: 0, contexts: [], firstDraw: null, firstFrame: null};
  window.halvenorWatch = watch;
  const frame = window.requestAnimationFrame.bind(window);
  const drew = () => {
    ++watch.draws;
    if (watch.firstDraw !== null) return;
    watch.firstDraw = performance.now();
    frame((time) => (watch.firstFrame = time));
  };
  for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!type) continue;
    const proto = type.prototype;
    for (const draw of ['drawArrays', 'drawElements']) {
      const original = proto[draw];
      proto[draw] = function (...args) {
        drew();
        return original.apply(this, args);
      };
    }
    const clear = proto.clear;
    proto.clear = function (...args) {
      ++watch.clears;
      return clear.apply(this, args);
    };
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (context && !watch.contexts.includes(context)) watch.contexts.push(context);
    return context;
  };
  window.requestAnimationFrame = (callback) => (++watch.frames, frame(callback));
  for (const timer of ['setTimeout', 'setInterval']) {
    const original = window[timer].bind(window);
    window[timer] = (...args) => (++watch.timers, original(...args));
  }
}

// Chromium's software compositor (no GPU) reads each WebGL frame back, and
// says so on the console of every WebGL page, the raw reference's as well:
// Chromium's own remark, not the page's.
const kChromiumReadback =
  /^\[\.WebGL-0x[0-9a-f]+\]GL Driver Message \(OpenGL, Performance, [^)]*\): GPU stall due to ReadPixels( \(this message will no longer repeat\))?$/;

// Opens url in a new tab of session's browser, at viewport's size and
// ratio, with touch events if touch, with JavaScript off unless script.
// Returns {page, console}: console lists {type, text} of every console
// message, uncaught error and failed request since.
export async function OpenPage(
  session,
  url,
  {width = 1024, height = 768, ratio = 1, touch = false, script = true} = {},
) {
  const page = await session.browser.newPage();
  const console = [];
  page.on('console', (message) => {
    if (!kChromiumReadback.test(message.text())) console.push({type: message.type(), text: message.text()});
  });
  page.on('pageerror', (error) => console.push({type: 'error', text: String(error)}));
  page.on('requestfailed', (request) => console.push({type: 'error', text: `failed request ${request.url()}`}));
  await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: touch});
  if (!script) await page.setJavaScriptEnabled(false);
  await page.evaluateOnNewDocument(Watch);
  await page.goto(url, {waitUntil: 'load'});
  return {page, console};
}

export function Counts(page) {
  return page.evaluate(() => {
    const {contexts, ...counts} = window.halvenorWatch;
    return counts;
  });
}

// The lines the page (the probe) printed with console.log.
export function LogLines(console) {
  return console.filter((message) => message.type === 'log').map((message) => message.text);
}

export function Problems(console) {
  return console.filter((message) => message.type !== 'log');
}

export const Pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls check until it returns something true, or timeoutMs pass; returns
// its last value.
export async function WaitUntil(check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value || Date.now() > end) return value;
    await Pause(50);
  }
}

// The frame's parts and sizes as the page lays them out (CSS px, page
// coordinates), and the drawing buffer.
export function Layout(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const element = document.getElementById(id);
      if (!element) return null;
      const r = element.getBoundingClientRect();
      return {x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height};
    };
    const canvas = document.getElementById('halvenor-canvas');
    // The context the page drew with, where the watch saw it made.
    const gl = window.halvenorWatch?.contexts.find((c) => c.getParameter);
    return {
      title: document.title,
      titleBar: document.getElementById('halvenor-title')?.textContent,
      frame: box('halvenor-window'),
      canvas: box('halvenor-canvas'),
      grip: box('halvenor-resize'),
      close: box('halvenor-close'),
      titleBox: box('halvenor-title'),
      buffer: canvas ? [canvas.width, canvas.height] : null,
      granted: gl && !gl.isContextLost() ? [gl.drawingBufferWidth, gl.drawingBufferHeight] : null,
      viewport: gl && !gl.isContextLost() ? [...gl.getParameter(gl.VIEWPORT)] : null,
      ratio: window.devicePixelRatio,
      room: [document.documentElement.clientWidth, document.documentElement.clientHeight],
    };
  });
}

// "... has ended (status N)." once the page says so, else null.
export function EndedText(page) {
  return page.evaluate(() => document.getElementById('halvenor-ended')?.textContent ?? null);
}

// Drags the grip by (dx, dy) CSS px in one move of the mouse (the browsers
// refuse a move that leaves the viewport).
export async function DragGrip(page, dx, dy) {
  const {grip} = await Layout(page);
  const x = grip.x + grip.width / 2;
  const y = grip.y + grip.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx, y + dy);
  await page.mouse.up();
}

// Drags the title bar by (dx, dy) CSS px, from a point of it left of the
// close box.
export async function DragTitle(page, dx, dy) {
  const {titleBox} = await Layout(page);
  const x = titleBox.x + Math.min(20, titleBox.width / 2);
  const y = titleBox.y + titleBox.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx, y + dy, {steps: 4});
  await page.mouse.up();
}

// Drags the grip by (dx, dy) CSS px with a finger, in steps, as a touch
// screen reports a drag.
export async function TouchGrip(page, dx, dy) {
  const {grip} = await Layout(page);
  const x = grip.x + grip.width / 2;
  const y = grip.y + grip.height / 2;
  await page.touchscreen.touchStart(x, y);
  const kSteps = 10;
  for (let step = 1; step <= kSteps; ++step)
    await page.touchscreen.touchMove(x + (dx * step) / kSteps, y + (dy * step) / kSteps);
  await page.touchscreen.touchEnd();
}

// Sets the canvas's CSS size from outside, as a hostile script would.
export function StyleCanvas(page, width, height) {
  return page.evaluate(
    (w, h) => {
      const style = document.getElementById('halvenor-canvas').style;
      style.width = `${w}px`;
      style.height = `${h}px`;
    },
    width,
    height,
  );
}

// Hides the page as the browser does when another tab comes to the front;
// returns what shows it again.
export async function HidePage(session, page) {
  const other = await session.browser.newPage();
  return async () => {
    await page.bringToFront();
    await other.close();
  };
}

// Gives the page a new devicePixelRatio, as a zoom or a move to another
// screen does. Headless Chromium begins no frame for an emulated change
// until something asks for one (a real screen change comes with one): a
// screenshot of a pixel asks.
export async function SetRatio(session, page, ratio) {
  const {width, height, hasTouch} = page.viewport();
  await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch});
  if (session.name === 'chromium') await page.screenshot({clip: {x: 0, y: 0, width: 1, height: 1}});
}

// Loses the page's WebGL context and restores it, as a GPU reset does.
export function LoseAndRestoreContext(page) {
  return page.evaluate(async () => {
    const context = window.halvenorWatch.contexts.find((c) => c.getExtension);
    const extension = context.getExtension('WEBGL_lose_context');
    const lost = new Promise((done) => context.canvas.addEventListener('webglcontextlost', done, {once: true}));
    extension.loseContext();
    await lost;
    // Restoring is allowed only once the lost event has been handled.
    await new Promise((done) => setTimeout(done, 0));
    extension.restoreContext();
  });
}

export function ContextLost(page) {
  return page.evaluate(() => window.halvenorWatch.contexts.every((c) => !c.isContextLost || c.isContextLost()));
}
