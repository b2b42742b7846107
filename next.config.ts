import type { NextConfig } from "next";
import config from "./context/tovik.config.json" with { type: "json" };

// The whole site is exported as static files; the desktop host compiles them
// into its binary and serves them from memory, and the browser build serves
// the same folder. Build-time overrides of the backend location come from the
// environment so that a deployment can point the web build at its own service
// without editing the shared configuration.
const backendUrl = process.env.TOVIK_BACKEND_URL ?? config.backend.url;
const publishableKey = process.env.TOVIK_PUBLISHABLE_KEY ?? config.backend.publishableKey;

const nextConfig: NextConfig = {
  output: "export",
  distDir: ".next",
  images: { unoptimized: true },
  reactStrictMode: true,
  env: {
    NEXT_PUBLIC_TOVIK_BACKEND_URL: backendUrl,
    NEXT_PUBLIC_TOVIK_PUBLISHABLE_KEY: publishableKey,
  },
};

export default nextConfig;
