// The web build's halvenor.html in one browser: served and from disk, its
// frame, its picture against halvenor-snapshot's through resizes and a new
// devicePixelRatio, the ways it ends, a lost context, idling, and a browser
// without WebGL.
import assert from 'node:assert/strict';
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
  WaitUntil,
  WebPath,
} from './page.mjs';
import {EscapeCases, ExpectQuietConsole, ExpectSnapshotPicture, SharedBrowser, kBrowser} from './suite.mjs';

// Opens the page and waits for its first frame; the page closes when test
// t ends, whatever its outcome.
async function Open(t, url) {
  const opened = await OpenPage(browser.session, url);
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

async function OpenServed(t) {
  const server = await ServeSite(t);
  return Open(t, server.url('halvenor.html'));
}

// Waits for the page to end, and checks what it says and that the context
// went with it.
async function ExpectEnded(page, status) {
  const text = await WaitUntil(() => EndedText(page));
  assert.equal(text, `Halvenor has ended (status ${status}).`);
  assert.ok(await ContextLost(page), 'the WebGL context was not released');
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

  it('Escape with each set of modifiers ends with status 0 and says so', async (t) => {
    const server = await ServeSite(t);
    for (const {name, held} of EscapeCases()) {
      const {page, console} = await Open(t, server.url('halvenor.html'));
      t.diagnostic(name);
      for (const key of held) await page.keyboard.down(key);
      await page.keyboard.press('Escape');
      for (const key of held.reverse()) await page.keyboard.up(key);
      await ExpectEnded(page, 0);
      ExpectQuietConsole(console);
    }
  });

  it('the close box ends with status 0 and says so; other keys and the mouse did nothing before', async (t) => {
    const {page, console} = await OpenServed(t);
    const before = await Counts(page);
    await page.keyboard.press('a');
    await page.keyboard.press('Enter');
    await page.mouse.click(200, 200);
    await Pause(300);
    assert.equal(await EndedText(page), null);
    assert.equal((await Counts(page)).draws, before.draws);
    await page.click('#halvenor-close');
    await ExpectEnded(page, 0);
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
      assert.ok(spent('TaskDuration') <= blankTasks + 0.005, 'TaskDuration');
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

describe(`halvenor.html in ${kBrowser} without WebGL`, () => {
  it('opens the "Error" box, says one line on the console and ends with status 1', async () => {
    const session = await LaunchBrowser(kBrowser, {webgl: false});
    try {
      const {page, console} = await OpenPage(session, FileUrl(WebPath('app/halvenor.html')));
      const text = await WaitUntil(() => EndedText(page));
      assert.equal(text, 'Halvenor has ended (status 1).');
      const box = await page.evaluate(() => {
        const dialog = document.getElementById('halvenor-error');
        return (
          dialog && {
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
