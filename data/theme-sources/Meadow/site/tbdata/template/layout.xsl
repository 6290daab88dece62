<?xml version="1.0" encoding="UTF-8"?>
<!--
  The frame every page of the Meadow theme shares: document head, header
  with logo and navigation, footer, and the helpers for texts, prices and
  product cards. A page stylesheet includes this file, matches "/" with
  <xsl:call-template name="page"/>, and names its own "title" and
  "content" templates.

  The shop's documents sit beside the page generator, so document() finds
  them by name. Owner texts arrive with character references for the
  characters that could break a page ("&#39;" and the like): "text" turns
  them back into characters, and the serializer escapes what it must.
  Descriptions, page contents and the footer are the owner's HTML and are
  written as they stand.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="strings.xsl"/>

  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:param name="groupID" select="-1"/>
  <xsl:param name="productID" select="-1"/>
  <xsl:param name="pageID" select="-1"/>
  <xsl:param name="preview_msg" select="''"/>
  <xsl:param name="checkout_step1" select="0"/>
  <xsl:param name="checkout_step2" select="0"/>
  <xsl:param name="checkout_step3" select="0"/>

  <xsl:variable name="shop" select="document('shop.xml')/root/shop"/>
  <xsl:variable name="groupsRoot" select="document('groups.xml')"/>
  <xsl:variable name="groups" select="$groupsRoot/root/group"/>
  <xsl:variable name="pages" select="document('pages.xml')/root/pages/page"/>
  <!-- The products of the input ("products.xml" for every page but the
       static ones); a path from "/" inside a loop over another document
       would start at that document's root. -->
  <xsl:variable name="inputProducts" select="/root/product"/>
  <!-- The input itself: key() looks in the document of the context node, so
       a page that loops over another document comes back here to find the
       products of a group. -->
  <xsl:variable name="inputRoot" select="/"/>
  <!-- The products of a group and a group by its id, found without looking
       through all of them for each group or page. -->
  <xsl:key name="productsByGroup" match="/root/product" use="internal/groupid"/>
  <xsl:key name="groupById" match="/root/group" use="id"/>
  <xsl:variable name="ext">
    <xsl:choose>
      <xsl:when test="normalize-space($shop/server/filetype) != ''"><xsl:value-of select="normalize-space($shop/server/filetype)"/></xsl:when>
      <xsl:otherwise>html</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="indexHref" select="concat('index.', $ext)"/>
  <xsl:variable name="categoryHref" select="concat('category.', $ext)"/>
  <xsl:variable name="cartHref" select="concat('cart.', $ext)"/>

  <!-- An owner text with its character references turned back. -->
  <xsl:template name="text">
    <xsl:param name="s"/>
    <xsl:choose>
      <xsl:when test="contains($s, '&amp;')">
        <xsl:value-of select="substring-before($s, '&amp;')"/>
        <xsl:variable name="rest" select="substring-after($s, '&amp;')"/>
        <xsl:variable name="ref" select="substring-before($rest, ';')"/>
        <xsl:variable name="char">
          <xsl:choose>
            <xsl:when test="$ref = '#59'">;</xsl:when>
            <xsl:when test="$ref = 'amp' or $ref = '#38'">&amp;</xsl:when>
            <xsl:when test="$ref = '#39'">'</xsl:when>
            <xsl:when test="$ref = '#34' or $ref = 'quot'">"</xsl:when>
            <xsl:when test="$ref = '#92'">\</xsl:when>
            <xsl:when test="$ref = '#58'">:</xsl:when>
            <xsl:when test="$ref = '#47'">/</xsl:when>
            <xsl:when test="$ref = '#42'">*</xsl:when>
            <xsl:when test="$ref = '#63'">?</xsl:when>
            <xsl:when test="$ref = 'lt' or $ref = '#60'">&lt;</xsl:when>
            <xsl:when test="$ref = 'gt' or $ref = '#62'">&gt;</xsl:when>
            <xsl:when test="$ref = '#174'">&#174;</xsl:when>
            <xsl:when test="$ref = '#169'">&#169;</xsl:when>
          </xsl:choose>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="string($char) != ''">
            <xsl:value-of select="$char"/>
            <xsl:call-template name="text">
              <xsl:with-param name="s" select="substring-after($rest, ';')"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:text>&amp;</xsl:text>
            <xsl:call-template name="text">
              <xsl:with-param name="s" select="$rest"/>
            </xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$s"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Texts the owner typed, as shown beside the page's own text. The
       letters of the right-to-left scripts of the first plane (Hebrew,
       Arabic, Syriac, Thaana, N'Ko and their extensions and presentation
       forms), each marked by translate() as one alef, itself such a letter;
       blanks, digits and signs, each marked as a "0", itself such a sign. -->
  <xsl:variable name="rtlLetters"><xsl:text>֐ְֱֲֳִֵֶַָֹֺֻּֽ֑֖֛֢֣֤֥֦֧֪֚֭֮֒֓֔֕֗֘֙֜֝֞֟֠֡֨֩֫֬֯־ֿ׀ׁׂ׃ׅׄ׆ׇ׈׉׊׋׌׍׎׏אבגדהוזחטיךכלםמןנסעףפץצקרשת׫׬׭׮ׯװױײ׳״׵׶׷׸׹׺׻׼׽׾׿؀؁؂؃؄؅؆؇؈؉؊؋،؍؎؏ؘؙؚؐؑؒؓؔؕؖؗ؛؜؝؞؟ؠءآأؤإئابةتثجحخدذرزسشصضطظعغػؼؽؾؿـفقكلمنهوىيًٌٍَُِّْٕٖٜٟٓٔٗ٘ٙٚٛٝٞ٠١٢٣٤٥٦٧٨٩٪٫٬٭ٮٯٰٱٲٳٴٵٶٷٸٹٺٻټٽپٿڀځڂڃڄڅچڇڈډڊڋڌڍڎڏڐڑڒړڔڕږڗژڙښڛڜڝڞڟڠڡڢڣڤڥڦڧڨکڪګڬڭڮگڰڱڲڳڴڵڶڷڸڹںڻڼڽھڿۀہۂۃۄۅۆۇۈۉۊۋیۍێۏېۑےۓ۔ەۖۗۘۙۚۛۜ۝۞ۣ۟۠ۡۢۤۥۦۧۨ۩۪ۭ۫۬ۮۯ۰۱۲۳۴۵۶۷۸۹ۺۻۼ۽۾ۿ܀܁܂܃܄܅܆܇܈܉܊܋܌܍܎܏ܐܑܒܓܔܕܖܗܘܙܚܛܜܝܞܟܠܡܢܣܤܥܦܧܨܩܪܫܬܭܮܯܱܴܷܸܹܻܼܾ݂݄݆݈ܰܲܳܵܶܺܽܿ݀݁݃݅݇݉݊݋݌ݍݎݏݐݑݒݓݔݕݖݗݘݙݚݛݜݝݞݟݠݡݢݣݤݥݦݧݨݩݪݫݬݭݮݯݰݱݲݳݴݵݶݷݸݹݺݻݼݽݾݿހށނރބޅކއވމފދތލގޏސޑޒޓޔޕޖޗޘޙޚޛޜޝޞޟޠޡޢޣޤޥަާިީުޫެޭޮޯްޱ޲޳޴޵޶޷޸޹޺޻޼޽޾޿߀߁߂߃߄߅߆߇߈߉ߊߋߌߍߎߏߐߑߒߓߔߕߖߗߘߙߚߛߜߝߞߟߠߡߢߣߤߥߦߧߨߩߪ߲߫߬߭߮߯߰߱߳ߴߵ߶߷߸߹ߺ߻߼߽߾߿ࠀࠁࠂࠃࠄࠅࠆࠇࠈࠉࠊࠋࠌࠍࠎࠏࠐࠑࠒࠓࠔࠕࠖࠗ࠘࠙ࠚࠛࠜࠝࠞࠟࠠࠡࠢࠣࠤࠥࠦࠧࠨࠩࠪࠫࠬ࠭࠮࠯࠰࠱࠲࠳࠴࠵࠶࠷࠸࠹࠺࠻࠼࠽࠾࠿ࡀࡁࡂࡃࡄࡅࡆࡇࡈࡉࡊࡋࡌࡍࡎࡏࡐࡑࡒࡓࡔࡕࡖࡗࡘ࡙࡚࡛࡜࡝࡞࡟ࡠࡡࡢࡣࡤࡥࡦࡧࡨࡩࡪ࡫࡬࡭࡮࡯ࡰࡱࡲࡳࡴࡵࡶࡷࡸࡹࡺࡻࡼࡽࡾࡿࢀࢁࢂࢃࢄࢅࢆࢇ࢈ࢉࢊࢋࢌࢍࢎ࢏࢐࢑࢒࢓࢔࢕࢖࢙࢚࢛ࢗ࢘࢜࢝࢞࢟ࢠࢡࢢࢣࢤࢥࢦࢧࢨࢩࢪࢫࢬࢭࢮࢯࢰࢱࢲࢳࢴࢵࢶࢷࢸࢹࢺࢻࢼࢽࢾࢿࣀࣁࣂࣃࣄࣅࣆࣇࣈࣉ࣏࣐࣑࣒࣓࣊࣋࣌࣍࣎ࣔࣕࣖࣗࣘࣙࣚࣛࣜࣝࣞࣟ࣠࣡࣢ࣰࣱࣲࣣࣦࣩ࣭࣮࣯ࣶࣹࣺࣤࣥࣧࣨ࣪࣫࣬ࣳࣴࣵࣷࣸࣻࣼࣽࣾࣿיִﬞײַﬠﬡﬢﬣﬤﬥﬦﬧﬨ﬩שׁשׂשּׁשּׂאַאָאּבּגּדּהּוּזּ﬷טּיּךּכּלּ﬽מּ﬿נּסּ﭂ףּפּ﭅צּקּרּשּתּוֹבֿכֿפֿﭏﭐﭑﭒﭓﭔﭕﭖﭗﭘﭙﭚﭛﭜﭝﭞﭟﭠﭡﭢﭣﭤﭥﭦﭧﭨﭩﭪﭫﭬﭭﭮﭯﭰﭱﭲﭳﭴﭵﭶﭷﭸﭹﭺﭻﭼﭽﭾﭿﮀﮁﮂﮃﮄﮅﮆﮇﮈﮉﮊﮋﮌﮍﮎﮏﮐﮑﮒﮓﮔﮕﮖﮗﮘﮙﮚﮛﮜﮝﮞﮟﮠﮡﮢﮣﮤﮥﮦﮧﮨﮩﮪﮫﮬﮭﮮﮯﮰﮱ﮲﮳﮴﮵﮶﮷﮸﮹﮺﮻﮼﮽﮾﮿﯀﯁﯂﯃﯄﯅﯆﯇﯈﯉﯊﯋﯌﯍﯎﯏﯐﯑﯒ﯓﯔﯕﯖﯗﯘﯙﯚﯛﯜﯝﯞﯟﯠﯡﯢﯣﯤﯥﯦﯧﯨﯩﯪﯫﯬﯭﯮﯯﯰﯱﯲﯳﯴﯵﯶﯷﯸﯹﯺﯻﯼﯽﯾﯿﰀﰁﰂﰃﰄﰅﰆﰇﰈﰉﰊﰋﰌﰍﰎﰏﰐﰑﰒﰓﰔﰕﰖﰗﰘﰙﰚﰛﰜﰝﰞﰟﰠﰡﰢﰣﰤﰥﰦﰧﰨﰩﰪﰫﰬﰭﰮﰯﰰﰱﰲﰳﰴﰵﰶﰷﰸﰹﰺﰻﰼﰽﰾﰿﱀﱁﱂﱃﱄﱅﱆﱇﱈﱉﱊﱋﱌﱍﱎﱏﱐﱑﱒﱓﱔﱕﱖﱗﱘﱙﱚﱛﱜﱝﱞﱟﱠﱡﱢﱣﱤﱥﱦﱧﱨﱩﱪﱫﱬﱭﱮﱯﱰﱱﱲﱳﱴﱵﱶﱷﱸﱹﱺﱻﱼﱽﱾﱿﲀﲁﲂﲃﲄﲅﲆﲇﲈﲉﲊﲋﲌﲍﲎﲏﲐﲑﲒﲓﲔﲕﲖﲗﲘﲙﲚﲛﲜﲝﲞﲟﲠﲡﲢﲣﲤﲥﲦﲧﲨﲩﲪﲫﲬﲭﲮﲯﲰﲱﲲﲳﲴﲵﲶﲷﲸﲹﲺﲻﲼﲽﲾﲿﳀﳁﳂﳃﳄﳅﳆﳇﳈﳉﳊﳋﳌﳍﳎﳏﳐﳑﳒﳓﳔﳕﳖﳗﳘﳙﳚﳛﳜﳝﳞﳟﳠﳡﳢﳣﳤﳥﳦﳧﳨﳩﳪﳫﳬﳭﳮﳯﳰﳱﳲﳳﳴﳵﳶﳷﳸﳹﳺﳻﳼﳽﳾﳿﴀﴁﴂﴃﴄﴅﴆﴇﴈﴉﴊﴋﴌﴍﴎﴏﴐﴑﴒﴓﴔﴕﴖﴗﴘﴙﴚﴛﴜﴝﴞﴟﴠﴡﴢﴣﴤﴥﴦﴧﴨﴩﴪﴫﴬﴭﴮﴯﴰﴱﴲﴳﴴﴵﴶﴷﴸﴹﴺﴻﴼﴽ﴾﴿﵀﵁﵂﵃﵄﵅﵆﵇﵈﵉﵊﵋﵌﵍﵎﵏ﵐﵑﵒﵓﵔﵕﵖﵗﵘﵙﵚﵛﵜﵝﵞﵟﵠﵡﵢﵣﵤﵥﵦﵧﵨﵩﵪﵫﵬﵭﵮﵯﵰﵱﵲﵳﵴﵵﵶﵷﵸﵹﵺﵻﵼﵽﵾﵿﶀﶁﶂﶃﶄﶅﶆﶇﶈﶉﶊﶋﶌﶍﶎﶏ﶐﶑ﶒﶓﶔﶕﶖﶗﶘﶙﶚﶛﶜﶝﶞﶟﶠﶡﶢﶣﶤﶥﶦﶧﶨﶩﶪﶫﶬﶭﶮﶯﶰﶱﶲﶳﶴﶵﶶﶷﶸﶹﶺﶻﶼﶽﶾﶿﷀﷁﷂﷃﷄﷅﷆﷇ﷈﷉﷊﷋﷌﷍﷎﷏ﷰﷱﷲﷳﷴﷵﷶﷷﷸﷹﷺﷻ﷼﷽﷾﷿ﹰﹱﹲﹳﹴ﹵ﹶﹷﹸﹹﹺﹻﹼﹽﹾﹿﺀﺁﺂﺃﺄﺅﺆﺇﺈﺉﺊﺋﺌﺍﺎﺏﺐﺑﺒﺓﺔﺕﺖﺗﺘﺙﺚﺛﺜﺝﺞﺟﺠﺡﺢﺣﺤﺥﺦﺧﺨﺩﺪﺫﺬﺭﺮﺯﺰﺱﺲﺳﺴﺵﺶﺷﺸﺹﺺﺻﺼﺽﺾﺿﻀﻁﻂﻃﻄﻅﻆﻇﻈﻉﻊﻋﻌﻍﻎﻏﻐﻑﻒﻓﻔﻕﻖﻗﻘﻙﻚﻛﻜﻝﻞﻟﻠﻡﻢﻣﻤﻥﻦﻧﻨﻩﻪﻫﻬﻭﻮﻯﻰﻱﻲﻳﻴﻵﻶﻷﻸﻹﻺﻻﻼ</xsl:text></xsl:variable>
  <xsl:variable name="rtlMarks"><xsl:text>אאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאאא</xsl:text></xsl:variable>
  <xsl:variable name="betweenSigns"><xsl:text>&#9; &#160;0123456789!"#$%&amp;'()*+,-./:;&lt;=&gt;?@[\]^_`{|}~¢£¤¥¦§«°±²³·¹»¼½¾×÷‐‑‒–—―‖‗‘’‚‛“”„‟†‡•‣․‥…‧‰‹›€</xsl:text></xsl:variable>
  <!-- Printable ASCII, where most texts end: nothing to look for there. -->
  <xsl:variable name="plainAscii"><xsl:text> !"#$%&amp;'()*+,-./0123456789:;&lt;=&gt;?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~</xsl:text></xsl:variable>
  <xsl:variable name="betweenMarks"><xsl:text>00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000</xsl:text></xsl:variable>

  <!-- An owner text for an element's content: "text", then "isolated". -->
  <xsl:template name="shown">
    <xsl:param name="s"/>
    <xsl:variable name="plain"><xsl:call-template name="text"><xsl:with-param name="s" select="$s"/></xsl:call-template></xsl:variable>
    <xsl:call-template name="isolated"><xsl:with-param name="s" select="$plain"/></xsl:call-template>
  </xsl:template>

  <!-- In a text that reads left to right (its first letter is of no
       right-to-left script), each right-to-left run, from its first such
       letter to its last with the blanks, digits and signs between, goes
       between the isolates U+2068 and U+2069: a number typed after a Hebrew
       word then stays where it was typed instead of joining the word
       ("Taza «...» 350 ml"). A text that starts right to left, or has no
       such letter, is written as it is. Only what a page shows: the
       documents, the cart's data and what goes to the payment services keep
       the text as typed. -->
  <xsl:template name="isolated">
    <xsl:param name="s"/>
    <xsl:variable name="text" select="string($s)"/>
    <xsl:choose>
      <xsl:when test="translate($text, $plainAscii, '') = ''"><xsl:value-of select="$text"/></xsl:when>
      <xsl:otherwise><xsl:call-template name="isolatedText"><xsl:with-param name="text" select="$text"/></xsl:call-template></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="isolatedText">
    <xsl:param name="text"/>
    <xsl:variable name="kinds" select="translate(translate($text, $rtlLetters, $rtlMarks), $betweenSigns, $betweenMarks)"/>
    <xsl:choose>
      <xsl:when test="not(contains($kinds, 'א')) or starts-with(translate($kinds, '0', ''), 'א')">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="isolatedRuns">
          <xsl:with-param name="s" select="$text"/>
          <xsl:with-param name="kinds" select="$kinds"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The cuts fall before and after right-to-left letters only, all of the
       first plane, so no character is split where a processor counts a
       string's length in UTF-16 units. -->
  <xsl:template name="isolatedRuns">
    <xsl:param name="s"/>
    <xsl:param name="kinds"/>
    <xsl:choose>
      <xsl:when test="contains($kinds, 'א')">
        <xsl:variable name="before" select="string-length(substring-before($kinds, 'א'))"/>
        <xsl:variable name="from" select="substring($kinds, $before + 1)"/>
        <!-- The run reaches at most to the next letter of another script. -->
        <xsl:variable name="letters" select="translate($from, 'א0', '')"/>
        <xsl:variable name="reach">
          <xsl:choose>
            <xsl:when test="$letters != ''"><xsl:value-of select="substring-before($from, substring($letters, 1, 1))"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$from"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:variable name="length">
          <xsl:call-template name="throughLastLetter"><xsl:with-param name="kinds" select="string($reach)"/></xsl:call-template>
        </xsl:variable>
        <xsl:value-of select="concat(substring($s, 1, $before), '&#x2068;', substring($s, $before + 1, number($length)), '&#x2069;')"/>
        <xsl:call-template name="isolatedRuns">
          <xsl:with-param name="s" select="substring($s, $before + number($length) + 1)"/>
          <xsl:with-param name="kinds" select="substring($kinds, $before + number($length) + 1)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$s"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The length of a run's marks up to and with its last letter. -->
  <xsl:template name="throughLastLetter">
    <xsl:param name="kinds"/>
    <xsl:param name="done" select="0"/>
    <xsl:choose>
      <xsl:when test="contains($kinds, 'א')">
        <xsl:call-template name="throughLastLetter">
          <xsl:with-param name="kinds" select="substring-after($kinds, 'א')"/>
          <xsl:with-param name="done" select="$done + string-length(substring-before($kinds, 'א')) + 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$done"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The currency signs: a symbol that ends in one sits at the number. -->
  <xsl:variable name="currencySigns"><xsl:text>$¢£¤¥֏؋৲৳৻૱௹฿៛₠₡₢₣₤₥₦₧₨₩₪₫€₭₮₯₰₱₲₳₴₵₶₷₸₹₺₻₼₽₾₿﷼﹩＄￠￡￥￦</xsl:text></xsl:variable>

  <!-- An amount in hundredths ("1994", "-005") with the shop's currency: its
       symbol in the static pages ("$", "€", "kr"), as the program shows
       prices, and its code in the live shop ("USD", as its payment providers
       name it). -->
  <xsl:template name="money">
    <xsl:param name="amount"/>
    <xsl:variable name="number" select="translate(format-number(number($amount) div 100, '#,##0.00'), '.,', concat($t.decimal, $t.grouping))"/>
    <xsl:variable name="currency">
      <xsl:call-template name="text"><xsl:with-param name="s" select="normalize-space($shop/currency)"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$t.currencyAfter"><xsl:value-of select="concat($number, '&#160;', $currency)"/></xsl:when>
      <!-- A sign ("$", "AU$", "€") sits at the number; a code or a word
           ("USD", "CHF", "kr", "zł") stands apart from it, as in the cart. -->
      <xsl:when test="$currency != '' and translate(substring($currency, string-length($currency)), $currencySigns, '') != ''">
        <xsl:value-of select="concat($currency, '&#160;', $number)"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="concat($currency, $number)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="shopName">
    <xsl:call-template name="text"><xsl:with-param name="s" select="$shop/name"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="groupName">
    <xsl:param name="id"/>
    <xsl:call-template name="text"><xsl:with-param name="s" select="$groups[id = $id]/name"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="productHref">
    <xsl:param name="product"/>
    <xsl:value-of select="concat($product/internal/productdetailhref, $product/internal/id, '.', $ext)"/>
  </xsl:template>

  <!-- A picture with the size the generator wrote it at, so that the page
       keeps its place while it loads. With "large" (the full picture) and
       that one wider, phones and other dense screens get the sharper file
       for the card's 240 CSS pixels; the style sheet never draws a picture
       larger than its file. -->
  <xsl:template name="picture">
    <xsl:param name="file"/>
    <xsl:param name="class" select="''"/>
    <xsl:param name="alt"/>
    <xsl:param name="large" select="/.."/>
    <xsl:param name="lazy" select="true()"/>
    <xsl:param name="id" select="''"/>
    <img src="{normalize-space($file)}" alt="{$alt}">
      <xsl:if test="$id != ''"><xsl:attribute name="id"><xsl:value-of select="$id"/></xsl:attribute></xsl:if>
      <xsl:if test="$class != ''"><xsl:attribute name="class"><xsl:value-of select="$class"/></xsl:attribute></xsl:if>
      <xsl:if test="number($file/@width) &gt; 0 and number($file/@height) &gt; 0">
        <xsl:attribute name="width"><xsl:value-of select="$file/@width"/></xsl:attribute>
        <xsl:attribute name="height"><xsl:value-of select="$file/@height"/></xsl:attribute>
        <xsl:if test="number($large/@width) &gt; number($file/@width)">
          <xsl:attribute name="srcset"><xsl:value-of select="concat(normalize-space($file), ' ', $file/@width, 'w, ', normalize-space($large), ' ', $large/@width, 'w')"/></xsl:attribute>
          <xsl:attribute name="sizes"><xsl:value-of select="concat($file/@width, 'px')"/></xsl:attribute>
        </xsl:if>
      </xsl:if>
      <xsl:if test="$lazy"><xsl:attribute name="loading">lazy</xsl:attribute></xsl:if>
    </img>
  </xsl:template>

  <!-- A product as a card of a grid: picture, title, short text, price. -->
  <xsl:template name="card">
    <xsl:param name="product"/>
    <xsl:variable name="href"><xsl:call-template name="productHref"><xsl:with-param name="product" select="$product"/></xsl:call-template></xsl:variable>
    <xsl:variable name="title"><xsl:call-template name="text"><xsl:with-param name="s" select="$product/information/title"/></xsl:call-template></xsl:variable>
    <li class="card">
      <a class="card-link" href="{$href}">
        <!-- The title beside it names the link: the picture says nothing more. -->
        <xsl:call-template name="picture">
          <xsl:with-param name="file" select="$product/images/main/small"/>
          <xsl:with-param name="class" select="'card-picture'"/>
          <xsl:with-param name="alt" select="''"/>
          <xsl:with-param name="large" select="$product/images/main/full"/>
        </xsl:call-template>
        <span class="card-title" dir="auto"><xsl:call-template name="isolated"><xsl:with-param name="s" select="$title"/></xsl:call-template></span>
      </a>
      <xsl:if test="normalize-space($product/information/shortdescription) != ''">
        <p class="card-text" dir="auto"><xsl:call-template name="shown"><xsl:with-param name="s" select="$product/information/shortdescription"/></xsl:call-template></p>
      </xsl:if>
      <p class="card-price">
        <xsl:if test="number($product/pricing/retailprice) &gt; number($product/pricing/yourprice)">
          <del><xsl:call-template name="money"><xsl:with-param name="amount" select="$product/pricing/retailprice"/></xsl:call-template></del>
          <xsl:text> </xsl:text>
        </xsl:if>
        <span class="price-label"><xsl:value-of select="$t.yourPrice"/></span>
        <xsl:text> </xsl:text>
        <strong class="price"><xsl:call-template name="money"><xsl:with-param name="amount" select="$product/pricing/yourprice"/></xsl:call-template></strong>
      </p>
    </li>
  </xsl:template>

  <!-- A grid of product cards; the empty-list note when there are none. -->
  <xsl:template name="grid">
    <xsl:param name="products"/>
    <xsl:choose>
      <xsl:when test="$products">
        <ul class="grid">
          <xsl:for-each select="$products">
            <xsl:call-template name="card"><xsl:with-param name="product" select="."/></xsl:call-template>
          </xsl:for-each>
        </ul>
      </xsl:when>
      <xsl:otherwise><p class="empty"><xsl:value-of select="$t.noProducts"/></p></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="navItem">
    <xsl:param name="href"/>
    <xsl:param name="label"/>
    <xsl:param name="current" select="false()"/>
    <li>
      <a href="{$href}" dir="auto">
        <xsl:if test="$current"><xsl:attribute name="aria-current">page</xsl:attribute></xsl:if>
        <xsl:call-template name="isolated"><xsl:with-param name="s" select="$label"/></xsl:call-template>
      </a>
    </li>
  </xsl:template>

  <!-- The checkout's steps (cart, review, done), the one being done marked:
       the cart page, the review of a payment and the page that thanks for
       it show the same list. -->
  <xsl:template name="checkoutSteps">
    <xsl:param name="current"/>
    <ol class="steps" aria-label="{$t.checkoutSteps}">
      <xsl:call-template name="checkoutStep"><xsl:with-param name="on" select="$current = 1"/><xsl:with-param name="label" select="$t.step1"/></xsl:call-template>
      <xsl:call-template name="checkoutStep"><xsl:with-param name="on" select="$current = 2"/><xsl:with-param name="label" select="$t.step2"/></xsl:call-template>
      <xsl:call-template name="checkoutStep"><xsl:with-param name="on" select="$current = 3"/><xsl:with-param name="label" select="$t.step3"/></xsl:call-template>
    </ol>
  </xsl:template>

  <xsl:template name="checkoutStep">
    <xsl:param name="on"/>
    <xsl:param name="label"/>
    <li>
      <xsl:if test="$on">
        <xsl:attribute name="class">current</xsl:attribute>
        <xsl:attribute name="aria-current">step</xsl:attribute>
      </xsl:if>
      <xsl:value-of select="$label"/>
    </li>
  </xsl:template>

  <!-- The whole page around the page stylesheet's "content". -->
  <xsl:template name="page">
    <xsl:param name="current" select="''"/>
    <xsl:param name="description" select="$shop/header/description"/>
    <xsl:param name="keywords" select="$shop/header/keywords"/>
    <xsl:variable name="shopName"><xsl:call-template name="shopName"/></xsl:variable>
    <xsl:variable name="pageTitle"><xsl:call-template name="title"/></xsl:variable>
    <xsl:text disable-output-escaping="yes">&lt;!DOCTYPE html&gt;&#10;</xsl:text>
    <html lang="{$t.lang}">
      <head>
        <meta name="viewport" content="width=device-width, initial-scale=1"/>
        <title>
          <xsl:if test="normalize-space($pageTitle) != '' and $pageTitle != $shopName">
            <xsl:call-template name="isolated"><xsl:with-param name="s" select="$pageTitle"/></xsl:call-template>
            <xsl:text> &#8211; </xsl:text>
          </xsl:if>
          <xsl:call-template name="isolated"><xsl:with-param name="s" select="$shopName"/></xsl:call-template>
        </title>
        <xsl:if test="normalize-space($description) != ''">
          <meta name="description">
            <xsl:attribute name="content"><xsl:call-template name="text"><xsl:with-param name="s" select="normalize-space($description)"/></xsl:call-template></xsl:attribute>
          </meta>
        </xsl:if>
        <xsl:if test="normalize-space($keywords) != ''">
          <meta name="keywords">
            <xsl:attribute name="content"><xsl:call-template name="text"><xsl:with-param name="s" select="normalize-space($keywords)"/></xsl:call-template></xsl:attribute>
          </meta>
        </xsl:if>
        <xsl:if test="normalize-space($shop/header/favicon) != ''">
          <link rel="icon" type="image/png" sizes="32x32" href="{normalize-space($shop/header/favicon)}"/>
        </xsl:if>
        <link rel="stylesheet" href="tbdata/theme/theme.css"/>
        <script src="tbdata/js/shop.js" defer="defer"></script>
      </head>
      <body>
        <a class="skip" href="#content"><xsl:value-of select="$t.skip"/></a>
        <header class="site-header">
          <div class="wrap header-row">
            <a class="brand" href="{$indexHref}">
              <xsl:if test="normalize-space($shop/header/logo) != ''">
                <!-- The shop's name follows as text. The style sheet gives a
                     logo of 48 pixels' height or more a fixed height, and the
                     width follows from its size before the file arrives, so
                     nothing beside or below it moves when it does; a smaller
                     one keeps its own size. -->
                <xsl:call-template name="picture">
                  <xsl:with-param name="file" select="$shop/header/logo"/>
                  <xsl:with-param name="class">
                    <xsl:choose>
                      <xsl:when test="number($shop/header/logo/@height) &gt;= 48">logo fit</xsl:when>
                      <xsl:otherwise>logo</xsl:otherwise>
                    </xsl:choose>
                  </xsl:with-param>
                  <xsl:with-param name="alt" select="''"/>
                  <xsl:with-param name="lazy" select="false()"/>
                </xsl:call-template>
              </xsl:if>
              <span class="brand-name" dir="auto"><xsl:call-template name="isolated"><xsl:with-param name="s" select="$shopName"/></xsl:call-template></span>
            </a>
            <xsl:if test="normalize-space($shop/texts/headertext) != ''">
              <p class="tagline" dir="auto"><xsl:call-template name="shown"><xsl:with-param name="s" select="$shop/texts/headertext"/></xsl:call-template></p>
            </xsl:if>
          </div>
          <nav class="main-nav" aria-label="{$t.mainNav}">
            <ul class="wrap">
              <xsl:choose>
                <xsl:when test="$shop/home_usepage = '1' and $pages[type = 'home']">
                  <xsl:call-template name="navItem">
                    <xsl:with-param name="href" select="concat($pages[type = 'home'][1]/filename, '.', $ext)"/>
                    <xsl:with-param name="label" select="$t.home"/>
                    <xsl:with-param name="current" select="$current = 'home'"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:when test="$shop/home_uselink = '1' and normalize-space($shop/website) != ''">
                  <xsl:call-template name="navItem">
                    <xsl:with-param name="href" select="normalize-space($shop/website)"/>
                    <xsl:with-param name="label" select="$t.home"/>
                  </xsl:call-template>
                </xsl:when>
              </xsl:choose>
              <xsl:call-template name="navItem">
                <xsl:with-param name="href" select="$indexHref"/>
                <xsl:with-param name="label" select="$t.shop"/>
                <xsl:with-param name="current" select="$current = 'index'"/>
              </xsl:call-template>
              <xsl:call-template name="navItem">
                <xsl:with-param name="href" select="$categoryHref"/>
                <xsl:with-param name="label" select="$t.categories"/>
                <xsl:with-param name="current" select="$current = 'category'"/>
              </xsl:call-template>
              <xsl:for-each select="$pages[type = 'staticpage']">
                <xsl:call-template name="navItem">
                  <xsl:with-param name="href" select="concat(filename, '.', $ext)"/>
                  <xsl:with-param name="label"><xsl:call-template name="text"><xsl:with-param name="s" select="name"/></xsl:call-template></xsl:with-param>
                  <xsl:with-param name="current" select="$current = concat('page', id)"/>
                </xsl:call-template>
              </xsl:for-each>
              <xsl:call-template name="navItem">
                <xsl:with-param name="href" select="$cartHref"/>
                <xsl:with-param name="label" select="$t.cart"/>
                <xsl:with-param name="current" select="$current = 'cart'"/>
              </xsl:call-template>
            </ul>
          </nav>
        </header>
        <main id="content" class="wrap">
          <xsl:call-template name="content"/>
        </main>
        <footer class="site-footer">
          <div class="wrap">
            <xsl:if test="normalize-space($shop/footer) != ''">
              <div class="footer-text"><xsl:value-of select="$shop/footer" disable-output-escaping="yes"/></div>
            </xsl:if>
            <xsl:if test="$shop/creditcards/card">
              <div class="cards">
                <span class="cards-label"><xsl:value-of select="$t.cards"/></span>
                <xsl:for-each select="$shop/creditcards/card">
                  <xsl:variable name="file" select="substring-before(substring-after(normalize-space(.), 'images/'), '.')"/>
                  <img class="card-logo" src="{normalize-space(.)}" alt="{$file}" width="51" height="32"/>
                </xsl:for-each>
              </div>
            </xsl:if>
            <p class="copyright"><xsl:call-template name="text"><xsl:with-param name="s" select="$shop/copyright"/></xsl:call-template></p>
          </div>
        </footer>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
