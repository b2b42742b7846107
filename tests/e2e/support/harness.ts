// Shared vocabulary of the end-to-end tests: the site served by the real
// C++ server (the same embedded table the desktop host serves), the backend
// when a test needs one, and Debian's Chromium driven headless.
import { spawn, type ChildProcess } from "node:child_process";
import path from "node:path";
import { once } from "node:events";
import { chromium, type Browser, type Page } from "playwright-core";

export const repoRoot = path.resolve(import.meta.dirname, "../../..");
export const buildDir = process.env.TOVIK_BUILD_DIR ?? path.join(repoRoot, "build");

export interface RunningServer {
  origin: string;
  stop(): Promise<void>;
}

// Starts a program that prints "<name>: serving <origin>" once it listens.
async function startServer(binary: string, args: string[], readyPattern: RegExp): Promise<RunningServer> {
  const child: ChildProcess = spawn(binary, args, { stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  const origin = await new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${binary} did not start:\n${output}`)), 15000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = readyPattern.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    };
    child.stdout?.on("data", onData);
    child.stderr?.on("data", onData);
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`${binary} exited with ${code}:\n${output}`));
    });
  });
  return {
    origin,
    async stop() {
      if (child.exitCode !== null) return;
      child.kill("SIGTERM");
      await once(child, "exit");
    },
  };
}

// The exported site on a free local port.
export function startSite(): Promise<RunningServer> {
  return startServer(path.join(buildDir, "tovik-web"), ["--listen", "127.0.0.1:0"], /serving (http:\/\/\S+)/);
}

const chromiumArgs = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// Debian's Chromium; a browser is never downloaded.
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: process.env.TOVIK_CHROMIUM ?? "/usr/bin/chromium", args: chromiumArgs });
}

// Collects uncaught page errors so that a test can assert there were none.
export function watchPageErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  return errors;
}
