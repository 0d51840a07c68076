// Debian's Chromium and Firefox ESR, headless, driven through puppeteer-core.
// Each launch has a fresh profile of its own; Firefox also gets an Xvfb of
// its own, since without an X server its WebGL context is null. Both are
// ended by process id.
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

export const kBrowsers = ['chromium', 'firefox'];

const kExecutables = {chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr'};

// puppeteer-core 24.43 speaks the WebDriver BiDi of Firefox 150 (ESR 140
// lacks emulation.setScreenOrientationOverride, which every page's viewport
// uses): an older one is refused at once, in one line, rather than failing
// each test on its first command.
const kOldestFirefox = 150;

function RefuseOldFirefox() {
  // Its standard error is left unread: what the browser says there while it
  // starts (on a machine where it cannot make a user namespace for its
  // sandbox, that it cannot) would otherwise reach the driver's, which is
  // the probe's.
  const said = execFileSync(kExecutables.firefox, ['--version'], {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'ignore'],
  }).trim();
  const major = Number(/(\d+)\./.exec(said)?.[1] ?? 0);
  if (major < kOldestFirefox) {
    throw new Error(
      `${said} is too old for these tests: they need Firefox ESR ${kOldestFirefox} or newer ` +
        `(Debian 12's security suite has it; run apt-get update and upgrade firefox-esr)`,
    );
  }
}

// An Xvfb on the first free display, which it names through -displayfd.
function StartXvfb() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let named = '';
    let errors = '';
    server.stderr.on('data', (chunk) => (errors += chunk));
    server.stdio[3].on('data', (chunk) => {
      named += chunk;
      if (named.includes('\n')) resolve({process: server, display: ':' + named.trim()});
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended (status ${code}) before naming a display: ${errors}`)));
  });
}

// Ends child by its pid: SIGTERM, then SIGKILL if it is still there after
// 5 s.
async function StopProcess(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.once('exit', resolve));
  process.kill(child.pid, 'SIGTERM');
  const timer = setTimeout(() => process.kill(child.pid, 'SIGKILL'), 5000);
  await ended;
  clearTimeout(timer);
}

// Starts `name` ('chromium' or 'firefox'); with webgl false, WebGL is
// disabled in it, as a user or a policy can, and with webgl 1, it has WebGL
// 1 alone, as a browser or a GPU without WebGL 2 has. With ownSignals, SIGINT and
// SIGTERM are left to the caller, which otherwise end the browser and the
// process. Returns {browser, name, close}.
export async function LaunchBrowser(name, {webgl = true, ownSignals = false} = {}) {
  const signals = {handleSIGINT: !ownSignals, handleSIGTERM: !ownSignals, handleSIGHUP: !ownSignals};
  const profile = mkdtempSync(join(tmpdir(), `halvenor-${name}-`));
  let xvfb = null;
  let browser;
  try {
    if (name === 'chromium') {
      const args = [
        '--headless',
        '--disable-gpu',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        // SwiftShader draws WebGL with no GPU; without this flag Chromium
        // warns on the console that the fallback is deprecated.
        '--enable-unsafe-swiftshader',
      ];
      // Chromium's sandbox refuses to run as root.
      if (process.getuid() === 0) args.push('--no-sandbox');
      if (!webgl) args.push('--disable-webgl');
      if (webgl === 1) args.push('--disable-webgl2');
      browser = await puppeteer.launch({
        executablePath: kExecutables.chromium,
        headless: true,
        userDataDir: profile,
        args,
        ...signals,
      });
    } else {
      RefuseOldFirefox();
      xvfb = await StartXvfb();
      browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: kExecutables.firefox,
        headless: true,
        userDataDir: profile,
        ...signals,
        env: {...process.env, DISPLAY: xvfb.display},
        extraPrefsFirefox: {
          ...(webgl ? {} : {'webgl.disabled': true}),
          ...(webgl === 1 ? {'webgl.enable-webgl2': false} : {}),
        },
      });
    }
  } catch (error) {
    await StopProcess(xvfb?.process);
    rmSync(profile, {recursive: true, force: true});
    throw error;
  }
  return {
    browser,
    name,
    async close() {
      const child = browser.process();
      // Asked to close, a browser now and then never answers: its process
      // is ended by pid all the same.
      await Promise.race([browser.close().catch(() => {}), new Promise((done) => setTimeout(done, 5000))]);
      await StopProcess(child);
      await StopProcess(xvfb?.process);
      rmSync(profile, {recursive: true, force: true});
    },
  };
}
