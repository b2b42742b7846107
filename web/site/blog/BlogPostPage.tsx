"use client";

import Link from "next/link";
import { useEffect, useState } from "react";
import { ArrowLeft, Calendar } from "lucide-react";
import type { BlogPost } from "@/content/blog";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { ArticleBody } from "../ArticleBody";
import { NotFoundPage } from "../pages/NotFoundPage";
import { loadBlogPost, loadBlogPostContent } from "./loader";
import { formatBlogDate } from "./model";
import { blogTexts } from "./texts";

type Loaded = { state: "loading" } | { state: "missing" } | { state: "failed" } | { state: "ready"; post: BlogPost; markdown: string };

export function BlogPostPage({ slug }: { slug: string }) {
  const { language } = useLanguage();
  const texts = blogTexts(language);
  const [loaded, setLoaded] = useState<Loaded>({ state: "loading" });

  useEffect(() => {
    let live = true;
    setLoaded({ state: "loading" });
    void (async () => {
      try {
        const post = await loadBlogPost(slug);
        if (!live) return;
        if (!post) return setLoaded({ state: "missing" });
        const markdown = await loadBlogPostContent(slug, language);
        if (live) setLoaded({ state: "ready", post, markdown });
      } catch (error) {
        console.error("Error loading blog post:", error);
        if (live) setLoaded({ state: "failed" });
      }
    })();
    return () => {
      live = false;
    };
  }, [slug, language]);

  if (loaded.state === "missing") return <NotFoundPage />;
  return (
    <div className="mx-auto w-full max-w-3xl px-4 pt-28 pb-20 md:px-8 md:pt-36">
      <Link href="/blog" className="inline-flex items-center gap-2 text-sm font-medium text-[var(--text-secondary)] hover:text-[var(--text-primary)]">
        <ArrowLeft aria-hidden="true" className="h-4 w-4" />
        {texts.back}
      </Link>
      {loaded.state === "loading" && (
        <div data-loading="" className="mt-10 space-y-4">
          <div className="h-4 w-32 animate-pulse rounded bg-[var(--surface-container)]" />
          <div className="h-10 w-3/4 animate-pulse rounded bg-[var(--surface-container)]" />
          <div className="h-4 w-full animate-pulse rounded bg-[var(--surface-container)]" />
          <div className="h-4 w-5/6 animate-pulse rounded bg-[var(--surface-container)]" />
        </div>
      )}
      {loaded.state === "ready" && (
        <>
          <p className="mt-8 flex items-center gap-2 text-sm text-[var(--text-tertiary)]">
            <Calendar aria-hidden="true" className="h-4 w-4" />
            {formatBlogDate(loaded.post.publishDate, language)}
          </p>
          <ArticleBody markdown={loaded.markdown} className="mt-6 lg:text-lg lg:leading-8" />
        </>
      )}
    </div>
  );
}
