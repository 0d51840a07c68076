// The web build's halvenor.html in one browser: served and from disk, its
// frame, its picture against halvenor-snapshot's through resizes and a new
// devicePixelRatio, the ways it ends, a lost context, idling, and browsers
// with WebGL 1 alone and without WebGL.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {describe, it} from 'node:test';
import {LaunchBrowser} from './browsers.mjs';
import {
  ContextLost,
  Counts,
  DragGrip,
  EndedText,
  FileUrl,
  Layout,
  LoseAndRestoreContext,
  OpenPage,
  Pause,
  Serve,
  SetRatio,
  StyleCanvas,
  DragTitle,
  TouchGrip,
  WaitUntil,
  WebPath,
} from './page.mjs';
import {ExpectQuietConsole, ExpectSnapshotPicture, SharedBrowser, WaysOut, kBrowser} from './suite.mjs';
import {Capture, Compare} from './pictures.mjs';

// Opens the page and waits for its first frame; the page closes when test
// t ends, whatever its outcome.
async function Open(t, url, options) {
  const opened = await OpenPage(browser.session, url, options);
  t.after(() => opened.page.close());
  await WaitUntil(async () => (await Counts(opened.page)).firstFrame !== null);
  return opened;
}

// A server of the site for test t.
async function ServeSite(t) {
  const server = await Serve(WebPath('site'));
  t.after(() => server.close());
  return server;
}

async function OpenServed(t, options) {
  const server = await ServeSite(t);
  return Open(t, server.url('halvenor.html'), options);
}

// The frame around the picture: a pixel of border each side, the title bar
// above, the grip's strip below; the grip in the frame's corner.
function ExpectFrameAroundPicture(layout, how) {
  const {frame, canvas, grip, titleBox} = layout;
  assert.equal(frame.width, canvas.width + 2, `${how}: the frame is not as wide as the picture`);
  assert.equal(canvas.x, frame.x + 1, how);
  assert.equal(titleBox.width, canvas.width, `${how}: the title bar is not as wide as the picture`);
  assert.equal(grip.x + grip.width, canvas.x + canvas.width, `${how}: the grip is off the picture's edge`);
  assert.equal(grip.y, canvas.y + canvas.height, `${how}: the grip is not under the picture`);
}

// The picture as the browser shows it, whatever it was asked for: the
// buffer is what the browser grants, the canvas's box that buffer in CSS
// px, and the viewport the whole buffer.
function ExpectPictureAsGranted(layout, how) {
  const {buffer, granted, viewport, canvas, ratio} = layout;
  assert.deepEqual(buffer, granted, `${how}: the canvas asks for more than the browser grants`);
  assert.deepEqual(viewport, [0, 0, ...granted], `${how}: the viewport is not the buffer`);
  for (const [css, pixels] of [
    [canvas.width, buffer[0]],
    [canvas.height, buffer[1]],
  ])
    assert.ok(Math.abs(css * ratio - pixels) < 0.05, `${how}: ${css} CSS px shows a buffer of ${pixels} px`);
}

// Waits for the page to end, and checks what it says and that the context
// went with it.
async function ExpectEnded(page, status) {
  const text = await WaitUntil(() => EndedText(page));
  assert.equal(text, `Halvenor has ended (status ${status}).`);
  assert.ok(await ContextLost(page), 'the WebGL context was not released');
}

// The canvas as it shows once it has the buffer's size and stays the same
// over two captures: the picture the browser has settled on.
async function SteadyCapture(page, [width, height]) {
  let last = null;
  const steady = await WaitUntil(async () => {
    const now = await Capture(page);
    const same = last && now.width === width && now.height === height && Compare(now, last).differing === 0;
    last = now;
    return same && now;
  });
  assert.ok(steady, `the canvas never showed a steady ${width} x ${height} picture`);
  return steady;
}

// The describe block's browser.
let browser;

describe(`halvenor.html in ${kBrowser}`, () => {
  browser = SharedBrowser();
  const sources = [
    {name: 'served from 127.0.0.1 (the site)', open: OpenServed},
    {name: 'opened from disk (the single file)', open: (t) => Open(t, FileUrl(WebPath('app/halvenor.html')))},
  ];
  for (const source of sources)
    it(`${source.name}: title, frame at (100, 100), 250 x 250, the snapshot's picture`, async (t) => {
      const {page, console} = await source.open(t);
      const layout = await Layout(page);
      assert.equal(layout.title, 'Halvenor');
      assert.equal(layout.titleBar, 'Halvenor');
      assert.deepEqual([layout.frame.x, layout.frame.y], [100, 100]);
      assert.deepEqual([layout.canvas.width, layout.canvas.height], [250, 250]);
      assert.deepEqual(layout.buffer, [250, 250]);
      await ExpectSnapshotPicture(page, t, 250, 250);
      ExpectQuietConsole(console);
    });

  it('resized wide, tall and to 1 x 1, by the grip and by the canvas style: the snapshot at each size', async (t) => {
    const {page, console} = await OpenServed(t);
    const steps = [
      {how: 'grip', by: [150, 0], size: [400, 250]},
      {how: 'style', size: [250, 420]},
      {how: 'grip', by: [-300, -470], size: [1, 1]},
      {how: 'style', size: [300, 300]},
      {how: 'style', size: [1, 1]},
      {how: 'grip', by: [319, 179], size: [320, 180]},
      {how: 'style', size: [60, 200]},
    ];
    for (const step of steps) {
      const [width, height] = step.size;
      if (step.how === 'grip') await DragGrip(page, ...step.by);
      else await StyleCanvas(page, width, height);
      const layout = await WaitUntil(async () => {
        const now = await Layout(page);
        return now.buffer[0] === width && now.buffer[1] === height && now;
      });
      assert.ok(layout, `${step.how}: the buffer never became ${width} x ${height}`);
      assert.deepEqual([layout.canvas.width, layout.canvas.height], [width, height], step.how);
      // The frame's corner stays; its right and bottom edges follow.
      assert.deepEqual([layout.frame.x, layout.frame.y], [100, 100], step.how);
      ExpectFrameAroundPicture(layout, `${step.how} to ${width} x ${height}`);
      await ExpectSnapshotPicture(page, t, width, height);
    }
    ExpectQuietConsole(console);
  });

  it('at devicePixelRatio 2, set while running: a 500 x 500 buffer with the snapshot of that size', async (t) => {
    const {page, console} = await OpenServed(t);
    await SetRatio(browser.session, page, 2);
    const layout = await WaitUntil(async () => {
      const now = await Layout(page);
      return now.buffer[0] === 500 && now;
    });
    assert.ok(layout, 'the buffer did not follow the new ratio');
    assert.deepEqual(layout.buffer, [500, 500]);
    assert.deepEqual([layout.canvas.width, layout.canvas.height], [250, 250]);
    await ExpectSnapshotPicture(page, t, 500, 500);
    ExpectQuietConsole(console);
  });

  it('sizes past what the browser grants, set through the style: the buffer granted, shown a pixel to a pixel', async (t) => {
    const {page, console} = await OpenServed(t);
    // Past the GL's largest buffer one way; past the buffer's area both
    // ways (Chromium grants 5760 x 5760 on SwiftShader), and a little past it.
    let last = (await Layout(page)).buffer;
    for (const size of [
      [16384, 250],
      [8192, 8192],
      [6000, 5600],
    ]) {
      await StyleCanvas(page, ...size);
      const layout = await WaitUntil(async () => {
        const now = await Layout(page);
        const held =
          Math.abs(now.canvas.width - now.buffer[0]) < 0.05 && Math.abs(now.canvas.height - now.buffer[1]) < 0.05;
        return String(now.buffer) !== String(last) && held && now;
      });
      last = layout?.buffer;
      assert.ok(layout, `${size.join(' x ')}: the canvas's box never held its buffer`);
      t.diagnostic(`${size.join(' x ')} asked: buffer ${layout.buffer.join(' x ')}`);
      assert.ok(layout.buffer[0] <= size[0] && layout.buffer[1] <= size[1], String(layout.buffer));
      ExpectPictureAsGranted(layout, size.join(' x '));
      ExpectFrameAroundPicture(layout, size.join(' x '));
    }
    await StyleCanvas(page, 250, 250);
    await WaitUntil(async () => (await Layout(page)).buffer[0] === 250);
    await ExpectSnapshotPicture(page, t, 250, 250);
    ExpectQuietConsole(console);
  });

  it('at 125 % and 150 % zoom: the canvas on whole device pixels, its picture as at 100 %', async (t) => {
    const {page, console} = await OpenServed(t, {ratio: 1.25});
    const shown = [];
    for (const ratio of [1.25, 1.5]) {
      if (ratio !== 1.25) await SetRatio(browser.session, page, ratio);
      const layout = await WaitUntil(async () => {
        const now = await Layout(page);
        return now.ratio === ratio && Math.abs(now.canvas.width * ratio - now.buffer[0]) < 0.05 && now;
      });
      assert.ok(layout, `${ratio}: the canvas's box never held its buffer`);
      for (const place of [layout.canvas.x, layout.canvas.y])
        assert.ok(
          Math.abs(place * ratio - Math.round(place * ratio)) < 0.02,
          `${ratio}: the canvas at ${place} CSS px`,
        );
      ExpectPictureAsGranted(layout, `at ${ratio}`);
      shown.push({ratio, buffer: layout.buffer, picture: await SteadyCapture(page, layout.buffer)});
      // Firefox draws as Mesa does at any size: the snapshot's exactly.
      if (kBrowser === 'firefox') await ExpectSnapshotPicture(page, t, ...layout.buffer);
    }
    // The same buffer at 100 %, where nothing is resampled, in the same
    // browser's own drawing.
    await SetRatio(browser.session, page, 1);
    for (const {ratio, buffer, picture} of shown) {
      await StyleCanvas(page, ...buffer);
      await WaitUntil(async () => String((await Layout(page)).buffer) === String(buffer));
      const result = Compare(picture, await SteadyCapture(page, buffer));
      assert.equal(result.differing, 0, `at ${ratio}: ${result.where.join('; ')}`);
    }
    ExpectQuietConsole(console);
  });

  it('as a visitor finds it: a line that says what it is, names for each part, a movable frame kept in view, targets a finger can hit', async (t) => {
    const {page, console} = await OpenServed(t);
    const names = await page.evaluate(() => {
      const named = (element) =>
        element.getAttribute('aria-label') ||
        element
          .getAttribute('aria-labelledby')
          ?.split(' ')
          .map((id) => document.getElementById(id)?.textContent)
          .join(' ');
      const frame = document.getElementById('halvenor-window');
      const canvas = document.getElementById('halvenor-canvas');
      const title = document.getElementById('halvenor-title');
      return {
        about: document.getElementById('halvenor-about')?.textContent,
        frame: [frame.getAttribute('role'), named(frame)],
        canvas: [canvas.getAttribute('role'), named(canvas), canvas.textContent],
        title: /^H[1-6]$/.test(title.tagName) || title.getAttribute('role') === 'heading',
        close: named(document.getElementById('halvenor-close')),
      };
    });
    assert.match(names.about ?? '', /Halvenor.*Escape.*close box/s);
    assert.deepEqual(names.frame, ['region', 'Halvenor']);
    assert.equal(names.canvas[0], 'img');
    assert.match(names.canvas[1], /Halvenor/);
    assert.match(names.canvas[2], /WebGL/);
    assert.ok(names.title, 'the title bar is no heading');
    assert.equal(names.close, 'Close');

    // The close box and the grip each take the pointer over 44 CSS px
    // across and down, through what they show.
    const reach = await page.evaluate(() =>
      ['halvenor-close', 'halvenor-resize'].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        const [x, y] = [r.left + r.width / 2, r.top + r.height / 2];
        const hit = (px, py) => document.elementFromPoint(px, py)?.id === id;
        const extent = (dx, dy) => {
          let n = 0;
          while (n < 100 && hit(x + dx * (n + 1), y + dy * (n + 1))) ++n;
          return n;
        };
        return [id, extent(-1, 0) + extent(1, 0) + 1, extent(0, -1) + extent(0, 1) + 1];
      }),
    );
    for (const [id, across, down] of reach)
      assert.ok(across >= 44 && down >= 44, `${id} takes the pointer over ${across} x ${down} px`);

    // The title bar moves the frame, which stays within the viewport.
    const drags = [
      {by: [50, 30], corner: [150, 130]},
      // (The pointer stays in the viewport: Firefox's driver moves it no
      // further.)
      {by: [-168, -141], corner: [0, 0]},
    ];
    for (const {by, corner} of drags) {
      await DragTitle(page, ...by);
      const layout = await Layout(page);
      assert.deepEqual([layout.frame.x, layout.frame.y], corner, `dragged by ${by}`);
    }
    // As far as the pointer goes in the viewport, towards its far corner.
    const before = await Layout(page);
    await DragTitle(page, before.room[0] - 30, before.room[1] - 20);
    const far = await Layout(page);
    assert.equal(far.frame.x + far.frame.width, far.room[0], 'the frame left the viewport on the right');
    assert.equal(far.frame.y + far.frame.height, far.room[1], 'the frame left the viewport at the bottom');
    await ExpectSnapshotPicture(page, t, 250, 250);
    // Dragged past the viewport (Chromium's driver moves the pointer there),
    // the grip stays in it.
    if (browser.session.name === 'chromium') {
      await DragTitle(page, -2000, -2000);
      await DragGrip(page, 3000, 3000);
      const grown = await WaitUntil(async () => {
        const now = await Layout(page);
        return now.buffer[0] !== 250 && now;
      });
      assert.equal(grown.frame.x + grown.frame.width, grown.room[0], 'the grip left the viewport on the right');
      assert.equal(grown.frame.y + grown.frame.height, grown.room[1], 'the grip left the viewport at the bottom');
    }
    ExpectQuietConsole(console);
  });

  it("on a phone's viewport (320 x 480): the frame starts within it, its close box in view", async (t) => {
    const {page, console} = await OpenServed(t, {width: 320, height: 480, touch: true});
    // (Placed once the page is laid out, after the first frame.)
    const layout = await WaitUntil(async () => {
      const now = await Layout(page);
      return now.frame.x !== 100 && now;
    });
    assert.ok(layout, 'the frame stayed at (100, 100)');
    assert.equal(layout.frame.x + layout.frame.width, layout.room[0], 'the frame does not end at the right edge');
    assert.equal(layout.frame.y, 100);
    assert.ok(layout.close.x + layout.close.width <= layout.room[0], 'the close box is out of view');
    await ExpectSnapshotPicture(page, t, 250, 250);
    ExpectQuietConsole(console);
  });

  it('the grip dragged by a finger resizes by as much as the finger moved', async (t) => {
    const {page, console} = await OpenServed(t, {touch: true});
    await TouchGrip(page, -100, 150);
    const layout = await WaitUntil(async () => {
      const now = await Layout(page);
      return now.buffer[0] === 150 && now.buffer[1] === 400 && now;
    });
    assert.ok(layout, `the buffer is ${(await Layout(page)).buffer}, not 150 x 400`);
    await ExpectSnapshotPicture(page, t, 150, 400);
    ExpectQuietConsole(console);
  });

  it('with JavaScript off: a line that says the page needs it', async (t) => {
    let opened;
    try {
      opened = await OpenPage(browser.session, FileUrl(WebPath('app/halvenor.html')), {script: false});
    } catch (error) {
      // (Firefox's driver cannot turn a page's scripts off.)
      return t.skip(`the driver cannot turn JavaScript off: ${error.message.split('\n')[0]}`);
    }
    t.after(() => opened.page.close());
    const text = await opened.page.evaluate(() => document.body.innerText);
    assert.match(text, /needs JavaScript/);
  });

  it("the web ZIP: its folder served as it is opens the page; its README is its users' and names what it holds", async (t) => {
    const zips = readdirSync(WebPath('')).filter((name) => /^halvenor-.*-web\.zip$/.test(name));
    assert.equal(
      zips.length,
      1,
      `no one web ZIP in the web build tree (cmake --build --preset web --target package): ${zips}`,
    );
    const folder = mkdtempSync(join(tmpdir(), 'halvenor-web-zip-'));
    t.after(() => rmSync(folder, {recursive: true, force: true}));
    execFileSync('unzip', ['-q', WebPath(zips[0]), '-d', folder]);
    const files = readdirSync(folder).sort();
    assert.deepEqual(files, [
      'LICENSE.txt',
      'README.txt',
      'content-security-policy.txt',
      'halvenor.html',
      'index.html',
    ]);
    const readme = readFileSync(join(folder, 'README.txt'), 'utf8');
    for (const file of files) assert.ok(readme.includes(file), `README.txt does not name ${file}`);
    for (const words of [/Escape/, /close box/, /Content-Security-Policy/, /'wasm-unsafe-eval'/, /MIT License/])
      assert.match(readme, words);
    // Nothing of the developers' README: no build, no packages, no pictures
    // that are not there.
    for (const developers of [/cmake/i, /apt-get/, /scripts\//, /docs\//, /preset/])
      assert.doesNotMatch(readme, developers);
    assert.equal(
      readFileSync(join(folder, 'content-security-policy.txt'), 'utf8'),
      readFileSync(WebPath('app/halvenor.csp.txt'), 'utf8'),
    );
    const server = await Serve(folder);
    t.after(() => server.close());
    const {page, console} = await Open(t, server.url(''));
    assert.equal((await Layout(page)).title, 'Halvenor');
    await ExpectSnapshotPicture(page, t, 250, 250);
    ExpectQuietConsole(console);
  });

  // Each way out of the one table: an Escape row on a page of its own, the
  // close box after keys and the mouse that must do nothing, then the page
  // started again from the line that says it ended. A page gets no signals:
  // those rows are the driver's, in the contract's web sessions.
  for (const way of WaysOut())
    it(`way out ${way.name}: ends with status 0 and says so`, async (t) => {
      if (way.signal && way.signal !== '0') return t.skip('a page gets no signals');
      const server = await ServeSite(t);
      const {page, console} = await Open(t, server.url('halvenor.html'));
      if (way.held) {
        for (const key of way.held) await page.keyboard.down(key);
        await page.keyboard.press('Escape');
        for (const key of [...way.held].reverse()) await page.keyboard.up(key);
        await ExpectEnded(page, 0);
        ExpectQuietConsole(console);
        return;
      }
      const before = await Counts(page);
      await page.keyboard.press('a');
      await page.keyboard.press('Enter');
      await page.mouse.click(200, 200);
      await Pause(300);
      assert.equal(await EndedText(page), null);
      assert.equal((await Counts(page)).draws, before.draws);
      await page.click('#halvenor-close');
      await ExpectEnded(page, 0);
      // The line that told how to use the window goes with it.
      assert.equal(await page.evaluate(() => document.getElementById('halvenor-about')), null);
      // The line is in a live region that was there before it.
      assert.ok(
        await page.evaluate(() => !!document.getElementById('halvenor-ended').closest('[role=status],[aria-live]')),
        'the ended line is in no live region',
      );
      await page.click('#halvenor-again');
      await WaitUntil(async () => (await Counts(page)).firstFrame !== null);
      assert.equal(await EndedText(page), null);
      assert.deepEqual((await Layout(page)).buffer, [250, 250]);
      await ExpectSnapshotPicture(page, t, 250, 250);
      ExpectQuietConsole(console);
    });

  it('a lost and restored WebGL context repaints the same picture, once', async (t) => {
    const {page, console} = await OpenServed(t);
    const before = await Counts(page);
    await LoseAndRestoreContext(page);
    assert.ok(await WaitUntil(async () => (await Counts(page)).clears > before.clears), 'no repaint');
    await ExpectSnapshotPicture(page, t, 250, 250);
    await Pause(300);
    assert.equal((await Counts(page)).clears, before.clears + 1);
    ExpectQuietConsole(console);
  });

  it('idle for 10 s after the first frame: no draw, animation frame, timer or task', async (t) => {
    const kIdleMs = 10000;
    const chromium = browser.session.name === 'chromium';
    // Chromium's own housekeeping in a tab: about:blank's over the same
    // 10 s, measured beside the page so that both see the same load.
    const blank = chromium ? await browser.session.browser.newPage() : null;
    const {page, console} = await OpenServed(t);
    await Pause(500);
    const metrics = chromium ? await ChromiumMetrics(page) : null;
    const blankMetrics = blank ? await ChromiumMetrics(blank) : null;
    const before = await Counts(page);
    const start = await metrics?.read();
    const blankStart = await blankMetrics?.read();
    await Pause(kIdleMs);
    const end = await metrics?.read();
    const blankEnd = await blankMetrics?.read();
    assert.deepEqual(await Counts(page), before);
    if (metrics) {
      const blankTasks = blankEnd.TaskDuration - blankStart.TaskDuration;
      await blank.close();
      const spent = (name) => end[name] - start[name];
      t.diagnostic(
        `TaskDuration over 10 s: the page ${spent('TaskDuration').toFixed(4)} s, about:blank ${blankTasks.toFixed(4)} s`,
      );
      for (const name of ['ScriptDuration', 'LayoutCount', 'RecalcStyleCount']) assert.equal(spent(name), 0, name);
      // The browser's own tasks for a page with a WebGL canvas take a few
      // milliseconds more than about:blank's, and more on a loaded machine:
      // the bound is what a page still at work would pass (an animation loop
      // or a polling timer spends hundreds of milliseconds in 10 s).
      assert.ok(spent('TaskDuration') <= blankTasks + 0.05, 'TaskDuration');
    }
    ExpectQuietConsole(console);
  });
});

// Chromium's performance counters of a tab, by name.
async function ChromiumMetrics(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  return {
    read: async () =>
      Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map(({name, value}) => [name, value])),
  };
}

describe(`halvenor.html in ${kBrowser} with WebGL 1 alone`, () => {
  // Without WebGL 2 the page draws on WebGL 1, whose depths are not rounded
  // to 16 bits as Mesa rounds them: a pixel may differ where two faces meet,
  // in either browser.
  it("draws the snapshot's picture on a WebGL 1 context, pixels differing only at edges", async (t) => {
    const session = await LaunchBrowser(kBrowser, {webgl: 1});
    try {
      const {page, console} = await OpenPage(session, FileUrl(WebPath('app/halvenor.html')));
      await WaitUntil(async () => (await Counts(page)).firstFrame !== null);
      const kinds = await page.evaluate(() => window.halvenorWatch.contexts.map((context) => context.constructor.name));
      assert.deepEqual(kinds, ['WebGLRenderingContext']);
      await ExpectSnapshotPicture(page, t, 250, 250, false);
      ExpectQuietConsole(console);
    } finally {
      await session.close();
    }
  });
});

describe(`halvenor.html in ${kBrowser} without WebGL`, () => {
  it('opens the "Error" box, says one line on the console and ends with status 1', async () => {
    const session = await LaunchBrowser(kBrowser, {webgl: false});
    try {
      const {page, console} = await OpenPage(session, FileUrl(WebPath('app/halvenor.html')));
      const text = await WaitUntil(() => EndedText(page));
      assert.equal(text, 'Halvenor has ended (status 1).');
      const box = await page.evaluate(() => {
        const dialog = document.getElementById('halvenor-error');
        const named = (attribute) => document.getElementById(dialog.getAttribute(attribute))?.textContent;
        return (
          dialog && {
            name: named('aria-labelledby'),
            description: named('aria-describedby'),
            open: dialog.open,
            modal: dialog.matches(':modal'),
            heading: dialog.querySelector('h1,h2,h3')?.textContent,
            text: dialog.textContent,
            ok: !!dialog.querySelector('button#halvenor-error-ok'),
          }
        );
      });
      assert.ok(box, 'no dialog#halvenor-error');
      assert.deepEqual([box.open, box.modal, box.heading, box.ok], [true, true, 'Error', true]);
      // Named by its heading, described by its message.
      assert.equal(box.name, 'Error');
      assert.match(box.description ?? '', /^Halvenor: cannot open the window/);
      assert.equal(console.length, 1, JSON.stringify(console));
      assert.equal(console[0].type, 'error');
      assert.match(console[0].text, /^Halvenor: cannot open the window: .+ \(.+\)\. .+/);
      assert.ok(box.text.includes(console[0].text.replace(/^Halvenor: /, '').slice(0, 20)), box.text);
      await page.click('#halvenor-error-ok');
      assert.equal(await page.evaluate(() => document.getElementById('halvenor-error').open), false);
    } finally {
      await session.close();
    }
  });
});
