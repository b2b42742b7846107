import { blogPosts, getBlogPost } from "@/content/blog";
import { blogPostMetadata, BlogPostPage } from "@/web/site";

export const dynamicParams = false;

export function generateStaticParams() {
  return blogPosts.map((post) => ({ slug: post.slug }));
}

export async function generateMetadata({ params }: { params: Promise<{ slug: string }> }) {
  const post = getBlogPost((await params).slug);
  return post ? blogPostMetadata(post) : {};
}

export default async function Page({ params }: { params: Promise<{ slug: string }> }) {
  return <BlogPostPage slug={(await params).slug} />;
}
