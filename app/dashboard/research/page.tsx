import { ResearchPage } from "@/web/story-bible";

export default function Page() {
  return <ResearchPage />;
}
