"use client";

import Link from "next/link";

// Placeholder until the public site's not-found page is built.
export function NotFoundPage() {
  return (
    <section className="flex flex-1 flex-col items-center justify-center gap-4 p-8 text-center text-[var(--text-primary)]">
      <h1 className="text-2xl font-semibold">Page not found</h1>
      <Link href="/" className="text-[var(--primary)] underline-offset-4 hover:underline">
        Home
      </Link>
    </section>
  );
}
