// A headless chromium driven over its DevTools pipe: the browser reads commands on its fd 3 and
// answers on its fd 4, one JSON message per NUL-ended record. No WebSocket, no packages — only
// node and the chromium of the machine.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The machine's chromium, or null when there is none.
export function findChromium() {
  if (process.env.VELDANE_CHROMIUM) return process.env.VELDANE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  return null;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Browser {
  static async launch(executable, args = []) {
    const profile = mkdtempSync(path.join(os.tmpdir(), 'veldane-chromium-'));
    const proc = spawn(executable, [
      '--headless', '--no-sandbox', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      '--no-first-run', '--no-default-browser-check', '--disable-dev-shm-usage', '--mute-audio',
      '--hide-scrollbars', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows', '--password-store=basic', ...args, 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(proc, profile);
    const started = new Promise((resolve, reject) => {
      proc.once('error', reject);
      browser.send('Browser.getVersion').then(resolve, reject);
      setTimeout(() => reject(new Error(`no answer in 60 s: ${browser.log}`)), 60000).unref();
    });
    try {
      await started;
    } catch (e) {
      await browser.close();
      throw e;
    }
    return browser;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Map();  // session id → callback(method, params)
    this.log = '';
    this.exited = null;
    let pending = Buffer.alloc(0);
    proc.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
        this.receive(JSON.parse(pending.subarray(0, end).toString()));
        pending = pending.subarray(end + 1);
      }
    });
    proc.stdio[3].on('error', () => {});  // a browser gone is reported by 'exit'
    // The browser's own messages, kept short, to say why it stopped if it does.
    proc.stderr.on('data', (d) => { this.log = (this.log + d).slice(-4000); });
    proc.on('exit', (code, signal) => {
      this.exited = `chromium exited (${signal || code}): ${this.log}`;
      for (const { reject } of this.waiting.values()) reject(new Error(this.exited));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
    } else {
      const listener = this.listeners.get(message.sessionId);
      if (listener) listener(message.method, message.params);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(this.exited));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(`${JSON.stringify(message)}\0`);
    });
  }

  // A page of its own (its own storage, as a fresh browser profile would have) on a touch screen.
  async newPage({ width, height }) {
    const { browserContextId } = await this.send('Target.createBrowserContext');
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, browserContextId);
    this.listeners.set(sessionId, (method, params) => page.event(method, params));
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  async close() {
    if (!this.exited && this.proc.pid !== undefined) {
      await Promise.race([this.send('Browser.close').catch(() => {}), sleep(5000)]);
      // The browser answers before its processes have let go of the profile: wait for the exit.
      await this.waitForExit(5000);
      if (!this.exited) {
        this.proc.kill('SIGKILL');
        await this.waitForExit(5000);
      }
    }
    // A helper process may still be finishing a write into the profile; a temporary folder left
    // behind is no test failure.
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.warn(`browser: could not remove ${this.profile}: ${error.message}`);
    }
  }

  waitForExit(ms) {
    if (this.exited) return Promise.resolve();
    return Promise.race([new Promise((resolve) => this.proc.once('exit', () => resolve())), sleep(ms)]);
  }
}

export class Page {
  constructor(browser, sessionId, contextId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.contextId = contextId;
    this.errors = [];  // uncaught exceptions and console errors, as the page reported them
    this.loads = [];
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  event(method, params) {
    if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      this.errors.push((d.exception && d.exception.description) || d.text);
    } else if (method === 'Runtime.consoleAPICalled' && params.type === 'error') {
      this.errors.push(params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description)).join(' '));
    } else if (method === 'Page.loadEventFired') {
      for (const resolve of this.loads.splice(0)) resolve();
    }
  }

  // Runs `action` and waits for the page's next load event.
  async loading(action, timeout = 60000) {
    const loaded = new Promise((resolve) => this.loads.push(resolve));
    await action();
    await Promise.race([loaded, sleep(timeout).then(() => { throw new Error('the page did not load'); })]);
  }

  goto(url) {
    return this.loading(async () => {
      const answer = await this.send('Page.navigate', { url });
      if (answer.errorText) throw new Error(`${url}: ${answer.errorText}`);
    });
  }

  reload() {
    return this.loading(() => this.send('Page.reload'));
  }

  // The value of fn(arg) in the page (awaited when it is a promise); fn must stand on its own.
  async evaluate(fn, arg) {
    const expression = `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`;
    const answer = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (answer.exceptionDetails) {
      const d = answer.exceptionDetails;
      throw new Error(`in the page: ${(d.exception && d.exception.description) || d.text}`);
    }
    return answer.result.value;
  }

  // Polls fn(arg) until it answers something true, and returns that.
  async waitFor(what, fn, arg, timeout = 30000) {
    const start = Date.now();
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${what}; errors: ${this.errors.join(' | ')}`);
      await sleep(100);
    }
  }

  // The middle of an element that is shown, or null.
  shown(selector) {
    return this.evaluate((sel) => {
      const e = document.querySelector(sel);
      if (!e) return null;
      const r = e.getBoundingClientRect();
      if (r.width === 0 || r.height === 0 || getComputedStyle(e).visibility === 'hidden') return null;
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, selector);
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // One finger: touchStart and touchMove at a point, touchEnd lifts it.
  touch(type, p) {
    return this.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }

  async tap(p) {
    await this.touch('touchStart', p);
    await sleep(30);
    await this.touch('touchEnd', p);
  }

  async click(p) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: p.x, y: p.y, button: 'left', clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  }

  async close() {
    await this.browser.send('Target.disposeBrowserContext', { browserContextId: this.contextId });
    this.browser.listeners.delete(this.sessionId);
  }
}

export { sleep };
